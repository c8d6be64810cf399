// The program: the entry point with the process's arguments.
#include "Code/win32/WinMain.h"

int main(int argc, char** argv)
{
    return RunProgram(argc, argv);
}
