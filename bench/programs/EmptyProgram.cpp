// The floor of an exec: a C++ program that ends on entering main.
int main() {
    return 0;
}
