#pragma once

// The program's entry: creates the application and its windows, runs the
// message loop until the main window closes, and returns 0. The platform's
// application keeps a reference to argc (and to argv): both must outlive it.
int PelmVuskMain(int& argc, char** argv);
