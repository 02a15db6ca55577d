// A disabled control looks disabled: its text is drawn lighter than the same
// text of the same control enabled, whatever font colour it was given.
#include "platform/vcl/TButton.h"
#include "platform/vcl/TComboBox.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TListColumn.h"
#include "platform/vcl/TListColumns.h"
#include "platform/vcl/TListView.h"

#include <QImage>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString Text = QStringLiteral("Установить");

struct TKind {
    const char* Name;
    // Makes the control already showing the text: the list needs a column for its row to appear
    // in, and the combo box a selected item.
    std::function<TWrapperControl*(TComponent*)> Create;
};

const TKind Kinds[] = {
    { "button",
        [](TComponent* Owner) {
            auto* button = new TButton(Owner);
            button->SetCaption(Text);
            return button;
        } },
    { "list",
        [](TComponent* Owner) {
            auto* list = new TListView(Owner);
            list->Columns()->Add()->SetWidth(120);
            list->AddRow({ Text });
            return list;
        } },
    { "combo box",
        [](TComponent* Owner) {
            auto* combo = new TComboBox(Owner);
            combo->AddItem(Text, 0);
            combo->SetItemIndex(0);
            return combo;
        } },
    { "edit",
        [](TComponent* Owner) {
            auto* edit = new TEdit(Owner);
            edit->SetText(Text);
            return edit;
        } },
};

// The lightness of the darkest pixel inside the control's frame: its text.
int DarkestText(TWrapperControl& Control)
{
    const QImage image = Control.grab().toImage();
    // Leaves out four pixels at each edge, so a dark frame is not taken for text: a grab of 140 x
    // 60 is searched over 132 x 52. QRect's bottom and right are the last pixels inside, hence the
    // <= in the loops.
    const QRect inside = image.rect().adjusted(4, 4, -4, -4);
    int darkest = 255;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            darkest = std::min(darkest, QColor(image.pixel(x, y)).lightness());
    return darkest;
}

TEST(DisabledText, EveryKindOfControlDrawsItsDisabledTextLighter)
{
    for (const TKind& kind : Kinds) {
        // The default colour and one set by the program, a dark red with a lightness of 96, since
        // a colour of its own must not keep a disabled control's text dark.
        for (const TColor fontColour : { clWindowText, TColor(0x0000C0) }) {
            auto form = std::make_unique<TForm>(nullptr);
            form->resize(320, 120);
            TWrapperControl* shown[2];
            // The enabled control stands at x 10 and the disabled one at x 160, each 140 wide, so
            // both are drawn side by side in one form under the same conditions.
            for (int disabled = 0; disabled < 2; ++disabled) {
                TWrapperControl* control = kind.Create(form.get());
                control->SetParent(form.get());
                control->SetBounds(10 + disabled * 150, 10, 140, 60);
                control->Font()->SetColor(fontColour);
                control->SetEnabled(disabled == 0);
                shown[disabled] = control;
            }
            form->Show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
            const int enabled = DarkestText(*shown[0]), disabled = DarkestText(*shown[1]);
            // The margin keeps small differences in the smoothing of the letters from counting as
            // lighter: with enabled text at 0, disabled text must reach at least 41.
            EXPECT_GT(disabled, enabled + 40) << kind.Name << " in colour " << fontColour;
        }
    }
}

} // namespace
