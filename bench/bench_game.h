// The whole game installed with the real assets, for the benchmarks that run
// screens as the player sees them.
#pragma once
#include "support/installed_game.h"

using BenchGame = test_support::InstalledGame;
