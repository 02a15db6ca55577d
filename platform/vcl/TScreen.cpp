/*
 * Keeps one shared screen object and applies its pointer shape through Qt's stack of override
 * cursors.
 */
#include "platform/vcl/TScreen.h"

#include <QGuiApplication>

TScreen::TScreen() : FIconFont(std::make_unique<TFont>())
{
    FIconFont->SetName(QStringLiteral("Segoe UI"));
    FIconFont->SetHeight(-12);
}

TScreen::~TScreen() = default;

void TScreen::SetCursor(TCursor Value)
{
    if (Value == FCursor)
        return;
    // The old entry goes before a new one is pushed, so repeated changes never pile up.
    if (FCursor != crDefault)
        QGuiApplication::restoreOverrideCursor();
    FCursor = Value;
    if (FCursor != crDefault)
        QGuiApplication::setOverrideCursor(CursorShape(FCursor));
}

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}
