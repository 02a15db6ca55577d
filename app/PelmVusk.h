#pragma once

// The program's entry: creates the application and its windows, runs the
// message loop until the main window closes, and returns 0.
int PelmVuskMain(int argc, char** argv);
