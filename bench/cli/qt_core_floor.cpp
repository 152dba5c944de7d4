// The smallest program that uses Qt Core: it makes one string from its
// argument count and ends. What it costs, every command linked against Qt
// Core costs before doing anything.
#include <QString>

int main(int argc, char *[]) {
    const QString count = QString::number(argc);
    return count.isEmpty() ? 1 : 0;
}
