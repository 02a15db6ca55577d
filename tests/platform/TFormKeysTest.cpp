// The keys typed into a form's controls reach the form that previews them,
// and only that form, however many forms exist or went before.
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/VirtualKeys.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include <memory>
#include <vector>

namespace {

// A previewing form with an edit, taking every key that goes down.
struct PreviewingForm {
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TEdit* edit = new TEdit(form.get());
    std::vector<std::uint16_t> seen;

    PreviewingForm()
    {
        edit->SetParent(form.get());
        form->SetKeyPreview(true);
        form->OnKeyDown = TKeyEvent(this, &PreviewingForm::KeyDown);
        form->resize(200, 80);
        form->show();
    }
    void KeyDown(TObject*, std::uint16_t& Key, TShiftState)
    {
        seen.push_back(Key);
        Key = 0;
    }
    void Type(Qt::Key Key) const { QTest::keyClick(edit->LineEdit(), Key); }
};

TEST(TFormKeys, OnlyTheFormOfTheTypedControlPreviewsTheKey)
{
    auto gone = std::make_unique<PreviewingForm>();
    gone.reset();
    PreviewingForm first, second;
    second.Type(Qt::Key_F1);
    first.Type(Qt::Key_A);
    second.Type(Qt::Key_Down);
    EXPECT_EQ(first.seen, std::vector<std::uint16_t>{ 'A' });
    EXPECT_EQ(second.seen, (std::vector<std::uint16_t>{ VK_F1, VK_DOWN }));
}

} // namespace
