#include "app/Engine.h"

int main()
{
    return modules::engine.main() ? 0 : 1;
}
