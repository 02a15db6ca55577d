/*
 * Holds only the collection's destructor, defaulted out of line.
 */
#include "controls/TMyListColumns.h"

namespace Vcl::Morvctrls {

TMyListColumns::~TMyListColumns() = default;

} // namespace Vcl::Morvctrls
