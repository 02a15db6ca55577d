#include "mainwindow/TWizardEditorFonts.h"

#include "controls/TKontrolkaNastaw.h"
#include "mainwindow/TSettingsGridFit.h"
#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TDrawTextLayout.h"
#include "platform/vcl/TFont.h"

#include <algorithm>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace TWizardEditorFonts {

namespace {

// The caption's lines no taller than its editor, a pixel short being no cut
// as the line has room above its glyphs, and none wider than its room.
bool Fits(const TKontrolkaNastaw& Editor, int Height)
{
    TFont font;
    font.Assign(*Editor.Font());
    font.SetHeight(Height);
    const TRect room = Editor.CaptionRect();
    const TDrawTextLayout caption(font.ToQFont(), Editor.Caption(), DT_WORDBREAK | DT_EDITCONTROL, room.Width());
    return caption.Width() <= room.Width()
        && static_cast<int>(caption.Lines().size()) * caption.LineHeight() <= room.Height() + 1;
}

void FitPage(TWinControl& Page)
{
    const QList<TKontrolkaNastaw*> editors = Page.findChildren<TKontrolkaNastaw*>();
    const auto allFit = [&](int Height) {
        return std::all_of(editors.begin(), editors.end(),
            [&](const TKontrolkaNastaw* Editor) { return !Editor->isVisibleTo(&Page) || Fits(*Editor, Height); });
    };
    int height = Page.Font()->Height();
    while (height > TSettingsGridFit::SmallestFontHeight && !allFit(height))
        --height;
    // Hidden ones too: an editor shown later stands like the others.
    for (TKontrolkaNastaw* editor : editors)
        editor->Font()->SetHeight(height);
}

} // namespace

void Fit(TWinControl* PageArea)
{
    for (int index = 0; index < PageArea->ControlCount(); ++index)
        if (auto* page = dynamic_cast<TWinControl*>(PageArea->Controls(index)); page && page->Visible())
            FitPage(*page);
}

} // namespace TWizardEditorFonts
