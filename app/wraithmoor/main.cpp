#include <cstdio>
int main() { std::puts("Wraithmoor"); return 0; }
