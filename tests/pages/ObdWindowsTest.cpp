// The OBD windows' forms and the trouble-code row.
#include "pages/TFrmKontrolkaBleduObd.h"
#include "pages/TFrmProtokolOBD.h"
#include "pages/TFrmSposobObslugiObd.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TSpeedButton.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Exercises two OBD dialogs and the row control that displays one trouble code. The dialog tests
// send close requests, keys and clicks, then check visibility, modal results and how much text the
// fields accept. The row tests put the control in a plain parent, vary the font and compare the
// resulting sizes with the text to be shown, then switch its buttons and clear it. The counter
// here is hooked to a field's change event to prove that clearing raises none.
struct TChangeCount {
    int Count = 0;
    void Changed(TObject*) { ++Count; }
};

TEST(ObdWindows, TheHandlingWindowIsLeftOnlyThroughItsButtons)
{
    TFrmSposobObslugiObd window(nullptr);
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.close();
    EXPECT_TRUE(window.isVisible()) << "the system's close is refused";
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(window.ModalResult(), -2) << "Escape is the module's button";
    QTest::mouseClick(window.btnWyborSterownik->Inner(), Qt::LeftButton);
    EXPECT_EQ(window.ModalResult(), -1);
    // The window was opened with Show, so a modal result is only recorded and does not hide it.
    EXPECT_TRUE(window.isVisible());
}

TEST(ObdWindows, TheProtocolWindowTakesShortAddressesAndClosesByItsButton)
{
    TFrmProtokolOBD window(nullptr);
    window.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Ten characters are typed and the first eight remain; the PID fields below likewise keep two
    // of three.
    QTest::keyClicks(window.edtAdresECU->LineEdit(), QStringLiteral("7E0A1B2C3D"));
    EXPECT_EQ(window.edtAdresECU->Text(), QStringLiteral("7E0A1B2C"));
    for (TEdit* pid : window.edtUserPid) {
        QTest::keyClicks(pid->LineEdit(), QStringLiteral("0C5"));
        EXPECT_EQ(pid->Text(), QStringLiteral("0C"));
    }
    QTest::mouseClick(window.btnZamknijOkno->Inner(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
}

TEST(ObdWindows, AFaultRowFitsItsFont)
{
    TWinControl parent(nullptr);
    parent.resize(600, 200);
    // The row is not deleted here; its lifetime is left to the parent passed to it, which must
    // therefore outlive every use of it.
    auto* row = new TFrmKontrolkaBleduObd(&parent);
    row->SetParent(&parent);
    row->Font()->SetHeight(13);
    EXPECT_EQ(row->Height(), 23);
    EXPECT_EQ(row->edtLp->Width(), 21);
    EXPECT_EQ(row->edtRodzaj->Width(), 86);
    EXPECT_GE(row->edtBlad->Width(), 44) << "at least what the size suggests; a wide face takes more";
    // The button panel stays square and in the middle.
    EXPECT_EQ(row->pnlZarzadzanieBledami->Margins()->Top(), 0);
    EXPECT_EQ(row->pnlZarzadzanieBledami->Margins()->Bottom(), 1);

    // Setting the height above gave the row a font of its own, so it has to follow the parent's
    // font again before the parent's change can reach it.
    row->SetParentFont(true);
    parent.Font()->SetHeight(20);
    EXPECT_GT(row->Height(), 23) << "the parent's font re-lays the row";
    EXPECT_GT(row->edtBlad->Width(), 44);
}

TEST(ObdWindows, AFaultRowShowsItsKindAndCodeWholeInTheFontsFace)
{
    // Where an edit writes its text: inside the frame, two pixels in.
    const auto textRoom = [](const QLineEdit& Edit) {
        QStyleOptionFrame frame;
        frame.initFrom(&Edit);
        frame.rect = Edit.rect();
        // The style subtracts this frame width when it computes the contents rectangle, and
        // initFrom does not fill it in. Left at zero, the room would come out too large and
        // clipped text could pass.
        frame.lineWidth = Edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &Edit);
        return Edit.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &Edit).width() - 4;
    };
    const QStringList kinds{ QStringLiteral("Текущие"), QStringLiteral("Ожидающие"), QStringLiteral("Постоянные") };
    // By the VCL convention a negative height measures the characters alone and a positive one the
    // whole line cell, so -13 gives larger letters than 13.
    for (int height : { -11, -13, 13, 20 }) {
        TWinControl parent(nullptr);
        parent.resize(600, 200);
        auto* row = new TFrmKontrolkaBleduObd(&parent);
        row->SetParent(&parent);
        row->Font()->SetHeight(height);
        // The row gets all the kinds before one is displayed, so the width can suit the longest.
        // The test then shows that one, kinds[2], as the hardest to fit.
        row->SetKindTexts(kinds);
        row->edtRodzaj->SetText(kinds[2]);
        row->edtBlad->SetText(QStringLiteral("U0D0D"));
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        for (const TEdit* field : { row->edtRodzaj, row->edtBlad }) {
            const QLineEdit& edit = *field->LineEdit();
            EXPECT_LE(QFontMetrics(edit.font()).horizontalAdvance(edit.text()), textRoom(edit))
                << height << " " << edit.text().toStdString();
        }
    }
}

TEST(ObdWindows, AFaultRowShowsOneButtonAtATime)
{
    TFrmKontrolkaBleduObd row(nullptr);
    // Going on, off and on again checks both directions, whichever mode the row starts in.
    for (const bool copy : { true, false, true }) {
        row.SetCopyMode(copy);
        // The row is never shown, so isVisible would be false for both buttons; isVisibleTo tells
        // what would appear if it were.
        EXPECT_NE(row.spdBtnKopiujBlad->isVisibleTo(&row), row.spdbtnUsunBlad->isVisibleTo(&row));
        EXPECT_EQ(row.spdBtnKopiujBlad->isVisibleTo(&row), copy);
    }
    row.edtBlad->SetText(QStringLiteral("P0123"));
    row.edtNazwaBledu->SetText(QStringLiteral("text"));
    TChangeCount changes;
    // Attached after the texts are set, so that only ClearCode could raise the count.
    row.edtBlad->OnChange = TNotifyEvent(&changes, &TChangeCount::Changed);
    row.ClearCode();
    EXPECT_EQ(row.edtBlad->Text(), QString());
    EXPECT_EQ(row.edtNazwaBledu->Text(), QString());
    EXPECT_EQ(changes.Count, 0) << "emptied quietly";
    // The handler must still be in place afterwards: clearing quietly may not cost the field its
    // later notifications.
    EXPECT_EQ(row.edtBlad->OnChange, TNotifyEvent(&changes, &TChangeCount::Changed));
}

} // namespace
