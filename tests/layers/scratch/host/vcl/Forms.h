/* Empty struct TForm with no members or behavior. */
struct TForm {};
