/*
 * Builds the button row from left to right: Add places a button at FLeft and moves FLeft on, Gap
 * widens the space between groups, so the order of calls is the order on screen. No clicks are
 * handled here; TScopePage binds the handlers and later switches the pause button's glyph, tag and
 * hint.
 */
#include "mainwindow/TScopeToolbar.h"

#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TSpeedButton.h"

namespace {

// 28 + 6 = 34 pixels, which leaves 3 above and 3 below a button placed at top 3.
constexpr int BarHeight = TScopeToolbar::ButtonSide + 6;
constexpr int GroupGap = 10;
constexpr int ZeroLineGroup = 1, LayoutGroup = 2;

} // namespace

TScopeToolbar::TScopeToolbar(TComponent* Owner, TWinControl* Page)
    : Bar(new TCustomPanel(Owner))
    , PauseGlyph(QStringLiteral(":/injectors/pause.png"))
    , RunGlyph(QStringLiteral(":/injectors/run.png"))
{
    Bar->SetName(QStringLiteral("pnlOscyloskopPrzyciski"));
    Bar->SetParent(Page);
    Bar->SetBevelOuter(bvNone);
    Bar->SetShowCaption(false);
    Bar->SetBounds(0, 0, Page->Width(), BarHeight);
    Bar->SetAlign(alTop);

    // Starts in the running state, tag 183; its glyph is set separately because Add loads from the
    // scope folder only.
    spdbtnScopePause = Add(Owner, "spdbtnScopePause", 183, nullptr, 0);
    spdbtnScopePause->SetGlyph(PauseGlyph);
    spdbtnScopeKasujPrzebiegi = Add(Owner, "spdbtnScopeKasujPrzebiegi", 185, "clear", 0);
    Gap();
    spdbtnScopeOdczytaj = Add(Owner, "spdbtnScopeOdczytaj", 211, "open", 0);
    spdbtnScopeZapisz = Add(Owner, "spdbtnScopeZapisz", 210, "save", 0);
    spdbtnScopeZapiszObraz = Add(Owner, "spdbtnScopeZapiszObraz", 186, "picture", 0);
    spdbtnScopeExportCSV = Add(Owner, "spdbtnScopeExportCSV", 206, "csv", 0);
    Gap();
    spdbtnScopeMiejsceZerowe = Add(Owner, "spdbtnScopeMiejsceZerowe", 188, "zeroline", ZeroLineGroup);
    // Though invisible, it still takes up its place: it sits at 227, so the layouts start at 266
    // instead of 237.
    SpeedButton11 = Add(Owner, "SpeedButton11", 470, nullptr, ZeroLineGroup);
    SpeedButton11->SetVisible(false);
    Gap();
    spdbtnScopeWszystkieLinia = Add(Owner, "spdbtnScopeWszystkieLinia", 189, "oneline", LayoutGroup);
    spdbtnScopeAutoRozmieszenie = Add(Owner, "spdbtnScopeAutoRozmieszenie", 190, "auto", LayoutGroup);
    spdbtnScopeReczneRozmieszczenie = Add(Owner, "spdbtnScopeReczneRozmieszczenie", 191, "manual", LayoutGroup);
    Gap();
    spdbtnScopeZoomOut = Add(Owner, "spdbtnScopeZoomOut", 192, "zoomout", 0);
    spdbtnScopeZoomIn = Add(Owner, "spdbtnScopeZoomIn", 193, "zoomin", 0);
    Gap();
    spdbtnScopeUstawienia = Add(Owner, "spdbtnScopeUstawienia", 231, "defaults", 0);
    spdbtnOscyloskopNoweOkno = Add(Owner, "spdbtnOscyloskopNoweOkno", 205, "window", 0);
}

TSpeedButton* TScopeToolbar::Add(TComponent* Owner, const char* Name, int Tag, const char* Glyph, int GroupIndex)
{
    auto* button = new TSpeedButton(Owner);
    button->SetName(QString::fromLatin1(Name));
    button->SetParent(Bar);
    button->SetTag(Tag);
    button->SetFlat(true);
    button->SetGroupIndex(GroupIndex);
    // Only the zero line's group may have no button down; in the layout group one stays pressed.
    button->SetAllowAllUp(GroupIndex == ZeroLineGroup);
    if (Glyph)
        button->SetGlyph(QImage(QStringLiteral(":/scope/%1.png").arg(QLatin1String(Glyph))));
    button->SetBounds(FLeft, 3, ButtonSide, ButtonSide);
    button->SetShowHint(true);
    // One pixel separates neighbours: the first button is at 4, the second at 33.
    FLeft += ButtonSide + 1;
    return button;
}

void TScopeToolbar::Gap()
{
    FLeft += GroupGap;
}
