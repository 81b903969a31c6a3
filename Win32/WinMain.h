// Process entry of the runner.
#pragma once

int Runner_Main(int argc, char** argv);
