// Linked with the whole core and nothing of the shell (see CMakeLists.txt); it does nothing
// when run.
int main() { return 0; }
