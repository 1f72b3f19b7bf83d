/* Empty struct IOTAServices with no members, for the sources that include it. */
struct IOTAServices {};
