// One header, named by the build, included from a target on one side of a
// boundary: it compiles when the target may see the header and stops at the
// #include when it may not.
#include PROBE_HEADER
