// The keys typed into a form's controls reach the form that previews them,
// and only that form, however many forms exist or went before.
#include "platform/vcl/TCustomPanel.h"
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

// A key the form looks at and leaves is previewed once, however deep the
// edit sits: typed into the edit, or passed up by it to the panel and the
// form.
TEST(TFormKeys, AKeyTheFormLeavesIsPreviewedOnceAndThenTyped)
{
    TForm form(nullptr);
    auto* panel = new TCustomPanel(&form);
    panel->SetParent(&form);
    auto* edit = new TEdit(&form);
    edit->SetParent(panel);
    form.SetKeyPreview(true);
    std::vector<std::uint16_t> seen;
    struct Watcher {
        std::vector<std::uint16_t>* Seen;
        void KeyDown(TObject*, std::uint16_t& Key, TShiftState) { Seen->push_back(Key); }
    } watcher{ &seen };
    form.OnKeyDown = TKeyEvent(&watcher, &Watcher::KeyDown);
    form.resize(200, 80);
    form.show();
    QTest::keyClick(edit->LineEdit(), Qt::Key_A);
    QTest::keyClick(edit->LineEdit(), Qt::Key_Down);
    QTest::keyClick(edit->LineEdit(), Qt::Key_B);
    EXPECT_EQ(seen, (std::vector<std::uint16_t>{ 'A', VK_DOWN, 'B' }));
    EXPECT_EQ(edit->LineEdit()->text(), QStringLiteral("ab"));
}

} // namespace
