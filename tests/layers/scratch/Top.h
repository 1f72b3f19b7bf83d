/* Empty struct TTop with no members and no behavior. */
struct TTop {};
