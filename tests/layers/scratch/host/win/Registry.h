/* Empty struct TRegistry with no members or behavior. */
struct TRegistry {};
