// 青禾抽签: draws lots among the members of one class.

#include "app/program.h"

int main() { return app::run(); }
