// The program's entry point: everything happens in game_main.
#include "similar/main/ravidov.h"

int main(int argc, char *argv[])
{
	return zv2::game_main(argc, argv);
}
