/*
 * Hands every caller the same style object, created at first use.
 */
#include "platform/vcl/TStyleServices.h"

TStyleServices& StyleServices()
{
    static TStyleServices styles;
    return styles;
}
