// Renders the lock window, the options dialog, the AFR settings and the
// nozzle calculator for people to look at: build/screens/side-*.png; the
// checks read the pixels that matter.
#include "controller/InjectorCatalogue.h"
#include "controls/TSpinner.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TOptionsDialogLink.h"
#include "pages/TFrmUstawieniaAFR.h"
#include "pages/TFrmUstawieniaProgramu.h"
#include "pages/TWndNozzleCalc.h"
#include "pages/TWndPasswordLock.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/THotKeyEdit.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "tests/mainwindow/GuiFixture.h"

#include <QDir>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

namespace {

// Shows windows of the program one at a time, saves a picture of each and checks sampled colours,
// captions and layout against what a user should see. The tests share two steps: Shot shows a
// window, waits until it is exposed and returns the grabbed image, and Colours then collects the
// colours inside one control of that image. Windows built on the stack are translated by the main
// window's language module before they are shown, while the options dialog is borrowed from the
// main window and hidden again.
class SideWindowScreens : public GuiFixture {
protected:
    QImage Shot(QWidget& Window, const QString& Name)
    {
        Window.show();
        // EXPECT and not ASSERT, whose bare return does not compile in a function that returns a
        // value; a failed wait or save is reported and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
        QCoreApplication::processEvents();
        QImage image = Window.grab().toImage();
        const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + QStringLiteral("/side-%1.png").arg(Name)));
        return image;
    }
    // The colours inside a control as the window shows it.
    static QSet<QRgb> Colours(const QImage& Image, QWidget& Window, QWidget& Control)
    {
        // Control has to lie below Window for mapTo. Its position is used as a pixel index
        // unscaled, which fits a picture at a device pixel ratio of 1.
        QSet<QRgb> colours;
        const QRect area(Control.mapTo(&Window, QPoint(0, 0)), Control.size());
        // QRect's bottom and right are the last row and column inside, hence <=. Every second
        // pixel each way is read, so a 10 by 10 control gives 25 samples and a line one pixel
        // thick may be missed. The mask drops the alpha byte, so red compares as 0xFF0000.
        for (int y = area.top(); y <= area.bottom(); y += 2)
            for (int x = area.left(); x <= area.right(); x += 2)
                colours.insert(Image.pixel(x, y) & 0xFFFFFF);
        return colours;
    }
    void Translate(TForm* Form) { Gui->LanguageModule()->TranslateForm(Form); }
};

TEST_F(SideWindowScreens, TheLockWindowInBothStates)
{
    TWndPasswordLock window(nullptr);
    Translate(&window);
    QTest::keyClicks(window.Edit1->LineEdit(), QStringLiteral("ab"));
    const QImage unlocked = Shot(window, QStringLiteral("lock-unlocked"));
    EXPECT_TRUE(Colours(unlocked, window, *window.Label7).contains(0xFF0000)) << "the red 'too short'";
    // Sets ignore positions, so the two pictures have to differ in their colours and not just in
    // shape.
    const QSet<QRgb> open = Colours(unlocked, window, *window.Image1);
    window.SetLockedState(true);
    const QImage locked = Shot(window, QStringLiteral("lock-locked"));
    const QSet<QRgb> closed = Colours(locked, window, *window.Image2);
    EXPECT_GT(open.size(), 3) << "a picture, not a plain field";
    EXPECT_NE(open, closed) << "two padlocks";
    EXPECT_FALSE(Colours(locked, window, *window.Label4).contains(0xFF0000));
}

TEST_F(SideWindowScreens, TheOptionsDialogCapturing)
{
    TFrmUstawieniaProgramu& dialog = Gui->OptionsDialog().Dialog();
    Translate(&dialog);
    dialog.SetHotKey(0, 0x20074);
    dialog.show();
    QLineEdit* field = dialog.Row(3).Edit->LineEdit();
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, 4));
    // Control is pressed without a release, so the field stays at the unfinished "Ctrl+" while the
    // picture is taken.
    QTest::keyPress(field, Qt::Key_Control);
    EXPECT_EQ(dialog.Row(3).Edit->Text(), QStringLiteral("Ctrl+"));
    const QImage shot = Shot(dialog, QStringLiteral("options-capturing"));
    // The field's text is drawn: dark pixels inside it.
    bool ink = false;
    for (QRgb colour : Colours(shot, dialog, *field))
        ink = ink || qGray(colour) < 96;
    EXPECT_TRUE(ink);
    QTest::keyRelease(field, Qt::Key_Control, Qt::ControlModifier);
    dialog.hide();
}

TEST_F(SideWindowScreens, TheAfrSettings)
{
    TFrmUstawieniaAFR window(nullptr);
    Translate(&window);
    const QImage shot = Shot(window, QStringLiteral("afr"));
    // The headers in their colour, the buttons inside the window.
    EXPECT_TRUE(Colours(shot, window, *window.Panel3).contains(qRgb(30, 142, 225) & 0xFFFFFF));
    EXPECT_LE(window.btnZapisz->geometry().right(), window.width());
    EXPECT_LT(window.Panel2->geometry().bottom(), window.btnZapisz->geometry().top());
}

TEST_F(SideWindowScreens, TheNozzleCalculator)
{
    // The nozzle colours are TColor values with red in the lowest byte, while the pixels read back
    // have it in the highest: B's 0x0000FF is looked for as 0xFF0000 below.
    static constexpr InjectorCatalogue::TNozzle hana[] = { { "C", 15, 0x000000 }, { "B", 27, 0x0000FF } };
    static constexpr InjectorCatalogue::TInjectorData hanaData{ 1.0, 1.05, 0, hana, 2 };
    static constexpr InjectorCatalogue::TInjectorData valtek{ 1.8, 0.21, 40 };
    TWndNozzleCalc window(nullptr);
    Translate(&window);
    window.SetInjector(&valtek);
    QImage shot = Shot(window, QStringLiteral("nozzle-range"));
    EXPECT_TRUE(Colours(shot, window, *window.Panel1).contains(0x00AA00)) << "green: inside the range";

    window.SetInjector(&hanaData);
    window.SetHorsePower(131);
    shot = Shot(window, QStringLiteral("nozzle-hana"));
    EXPECT_EQ(window.Edit1->Text(), QStringLiteral("B"));
    EXPECT_TRUE(Colours(shot, window, *window.Panel1).contains(0xFF0000)) << "B's colour";

    window.SetInjector(&valtek);
    window.Spinner4->SetPosition(400);
    window.Recalculate();
    shot = Shot(window, QStringLiteral("nozzle-too-small"));
    EXPECT_TRUE(window.Label12->Visible());
    EXPECT_TRUE(Colours(shot, window, *window.Label12).contains(0xFF0000));
    // Nothing of the result area runs past the window.
    EXPECT_LE(window.GridPanel4->mapTo(&window, QPoint(0, window.GridPanel4->height())).y(), window.height());

    // Every caption whole in either language.
    for (const int language : { TModulJezyka::LanguageRussian, TModulJezyka::LanguageUkrainian }) {
        // The window gets its captions from Translate, so that call has to follow each load. The
        // language number in the picture's name keeps the two shots apart.
        Gui->LanguageModule()->LoadLanguage(language);
        Translate(&window);
        Shot(window, QStringLiteral("nozzle-%1").arg(language));
        for (TLabel* label : { window.Label1, window.Label2, window.Label3, window.Label4, window.Label5, window.Label6,
                 window.Label7, window.Label8 })
            EXPECT_LE(QFontMetrics(label->Font()->ToQFont()).horizontalAdvance(label->Caption()), label->Width())
                << language << " " << label->Caption().toStdString();
    }
}

} // namespace
