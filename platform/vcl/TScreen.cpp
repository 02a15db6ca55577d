#include "platform/vcl/TScreen.h"

TScreen::TScreen() : FIconFont(std::make_unique<TFont>())
{
    FIconFont->SetName(QStringLiteral("Segoe UI"));
    FIconFont->SetHeight(-12);
}

TScreen::~TScreen() = default;

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}
