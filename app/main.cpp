/*
 * Runs the program, then finalizes the application before returning its result.
 */
#include "app/PelmVusk.h"
#include "platform/vcl/TApplication.h"

int main(int argc, char** argv)
{
    const int result = PelmVuskMain(argc, argv);
    Application->Finalize();
    return result;
}
