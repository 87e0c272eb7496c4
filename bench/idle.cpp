// The floor of a process start: a program that does nothing, timed beside
// the checker by process_bench.
int main() { return 0; }
