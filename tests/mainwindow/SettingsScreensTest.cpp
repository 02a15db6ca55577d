// Renders the settings pages and the settings-group windows for people to
// look at: build/screens/settings-*.png.
#include "controller/TIdentyfikacjaSterownika.h"
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyComboBox.h"
#include "controls/TMyGridPanel.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TSettingEditors.h"
#include "pages/TFrmAdaptacja.h"
#include "pages/TFrmDotryskiBenzynowe.h"
#include "pages/TFrmDzwiekPrzelaczenia.h"
#include "pages/TFrmFiltrObrotow.h"
#include "pages/TFrmOpcjePrzyspieszenia.h"
#include "pages/TFrmOpoznieniePrzelaczenia.h"
#include "pages/TFrmPodrzewanieWtryskiwaczy.h"
#include "pages/TFrmSzybkiStart.h"
#include "pages/TFrmTypSilnika.h"
#include "pages/TFrmTypWtrysku.h"
#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/TDrawTextLayout.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TScrollBox.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace {

// The picture tests share these helpers. Shot() saves what a person will look at, while the Expect
// helpers check the same layout by its geometry, so a bad layout fails without anyone opening the
// images.
class SettingsScreens : public GuiFixture {
protected:
    QImage Shot(QWidget& Window, const QString& Name)
    {
        // Events already queued are handled first, so that the grab shows their effect.
        QCoreApplication::processEvents();
        QImage image = Window.grab().toImage();
        const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
        QDir().mkpath(folder);
        // A failed save is reported but the image is still returned, so checks on its pixels can
        // go on.
        EXPECT_TRUE(image.save(folder + QStringLiteral("/settings-%1.png").arg(Name)));
        return image;
    }
    // Every shown editor lies inside its window and beside, not over, the
    // others; a window shows at least one.
    void ExpectNoOverlap(QWidget& Window)
    {
        // Holds the editors accepted so far. Each new one is compared with all of them, so every
        // pair is checked exactly once.
        std::vector<QRect> placed;
        for (TKontrolkaNastaw* editor : Gui->SettingEditors().Editors()) {
            // isVisible() also takes the ancestors into account, so editors on tabs that are not
            // in front are skipped.
            if (editor->window() != &Window || !editor->isVisible())
                continue;
            // Editors can have different parents, so their places are compared in the window's
            // coordinates.
            const QRect r(editor->mapTo(&Window, QPoint(0, 0)), editor->size());
            // A page that scrolls brings its lower rows up: they stand
            // across its width, below its top.
            QWidget* page = editor->parentWidget();
            // Climbs to the nearest scroll box. The pointer ends null when the editor does not
            // stand in one, and then the whole window is the limit.
            while (page && !qobject_cast<TScrollBox*>(page))
                page = page->parentWidget();
            if (page) {
                const QRect view(page->mapTo(&Window, QPoint(0, 0)), page->size());
                // The bottom edge is left out on purpose, as rows below the view can be scrolled
                // to. QRect's right() is left + width - 1, so an editor as wide as the view
                // passes: 0 to 99 in 0 to 99.
                EXPECT_TRUE(r.left() >= view.left() && r.right() <= view.right() && r.top() >= view.top())
                    << editor->FSettingIndex;
            } else {
                EXPECT_TRUE(Window.rect().contains(r)) << editor->FSettingIndex;
            }
            EXPECT_GT(r.height(), 16) << editor->FSettingIndex;
            // Editors may touch: one covering 0 to 99 does not intersect one that starts at 100.
            for (const QRect& other : placed)
                EXPECT_FALSE(other.intersects(r)) << editor->FSettingIndex;
            placed.push_back(r);
        }
        // Without this a window with no visible editor would pass, since the loop would have
        // checked nothing.
        EXPECT_FALSE(placed.empty()) << Window.objectName().toStdString();
    }
    // On the main window's settings pages every caption wraps within its
    // panel, as the font measures it.
    void ExpectCaptionsFit()
    {
        for (TKontrolkaNastaw* editor : Gui->SettingEditors().Editors()) {
            if (editor->window() != Gui.get() || !editor->isVisible())
                continue;
            const std::string name = editor->Caption().toStdString();
            // Measured in the font the caption is painted with.
            const TRect caption = editor->CaptionRect();
            // The caption is wrapped to its own rectangle's width, and the outcome is then held
            // against both dimensions. Three lines of 15 pixels, for instance, need a rectangle at
            // least 45 high.
            const TDrawTextLayout lines(editor->Font()->ToQFont(), editor->Caption(), DT_WORDBREAK | DT_EDITCONTROL,
                caption.Width());
            EXPECT_LE(lines.Width(), caption.Width()) << name;
            EXPECT_LE(static_cast<int>(lines.Lines().size()) * lines.LineHeight(), caption.Height()) << name;
        }
    }
    // ... and every list shows its whole text.
    void ExpectTextsFit()
    {
        ExpectCaptionsFit();
        for (TKontrolkaNastaw* editor : Gui->SettingEditors().Editors()) {
            if (editor->window() != Gui.get() || !editor->isVisible())
                continue;
            const std::string name = editor->Caption().toStdString();
            QComboBox& list = *editor->List()->ComboBox();
            // Some editors may show no list at the moment; only their caption is checked.
            if (!list.isVisible())
                continue;
            // The style is asked for the part of the box left to the text, without the arrow and
            // the frame. initFrom() copies only general widget state, so the frame has to be set
            // by hand.
            QStyleOptionComboBox option;
            option.initFrom(&list);
            option.frame = true;
            const QRect field
                = list.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list);
            // Only the entry selected now is measured, not the others in the list.
            EXPECT_LE(list.fontMetrics().horizontalAdvance(list.currentText()), field.width()) << name;
        }
    }
    // Each tab of the settings page, its editors apart and their texts fitting.
    std::vector<QImage> ShootSettingsPages(const QString& Suffix)
    {
        // Images are returned in tab order, so index 1 is the second tab, while the file names
        // count from 1: that same tab is saved as page-2.
        std::vector<QImage> pages;
        Gui->resize(1024, 700);
        Gui->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
        // The outer page has to be in front first. Otherwise no editor on the inner tabs would be
        // visible and the overlap check would find none.
        Gui->PageControlMain->SetActivePage(Gui->tbsTrybZaawansowany);
        for (int tab = 0; tab < Gui->pgctrlUstawienia->PageCount(); ++tab) {
            Gui->pgctrlUstawienia->SetActivePage(Gui->pgctrlUstawienia->Pages(tab));
            // Layout is put off rather than done at once, so the picture and the measurements wait
            // until none is pending.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000)) << "the layout settled";
            pages.push_back(Shot(*Gui, QStringLiteral("page-%1%2").arg(tab + 1).arg(Suffix)));
            ExpectNoOverlap(*Gui);
            ExpectTextsFit();
        }
        return pages;
    }
};

TEST_F(SettingsScreens, EveryCaptionShowsWholeAtTheFirstWindowSizeInBothLanguages)
{
    Gui->resize(864, 600);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    Gui->PageControlMain->SetActivePage(Gui->tbsTrybZaawansowany);
    for (const int language : { TModulJezyka::LanguageRussian, TModulJezyka::LanguageUkrainian }) {
        SCOPED_TRACE(language);
        // The language is loaded before the form is translated, so that the form takes its texts
        // from the new one.
        Gui->LanguageModule()->LoadLanguage(language);
        Gui->LanguageModule()->TranslateForm(Gui.get());
        for (int tab = 0; tab < Gui->pgctrlUstawienia->PageCount(); ++tab) {
            SCOPED_TRACE(tab);
            Gui->pgctrlUstawienia->SetActivePage(Gui->pgctrlUstawienia->Pages(tab));
            // The window keeps its size throughout these loops, so a layout is requested outright
            // and then waited for.
            Gui->RequestLayout();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
            ExpectNoOverlap(*Gui);
            ExpectCaptionsFit();
            // Both the tab and the language go into the name, so that no picture overwrites
            // another.
            Shot(*Gui, QStringLiteral("page-%1-first-size-%2").arg(tab + 1).arg(language));
        }
    }
}

TEST_F(SettingsScreens, TheSettingsPagesFitTheUkrainianTexts)
{
    // The fixture's window is destroyed before the language is written, so nothing it does while
    // closing can come after that write. The new window then starts with 17 in place, which the
    // assertion below confirms.
    Gui.reset();
    OpenKey()->WriteInteger("0", 17);
    Gui = std::make_unique<TFrmGui>(nullptr);
    // The root key and the clock are set before DoCreate() runs, so they are in place for
    // everything it does.
    Gui->Options().SetRootKey(Root());
    Gui->Clock = [this] { return Now; };
    static_cast<TForm*>(Gui.get())->DoCreate();
    ASSERT_EQ(Gui->LanguageModule()->CurrentLanguage(), 17);
    ShootSettingsPages(QStringLiteral("-uk"));
}

TEST_F(SettingsScreens, TheSettingsPagesAndEachGroupWindow)
{
    Model().Settings[177] = 1; // quick start on with a cold threshold: the tint shows
    Model().Settings[178] = 150;
    Model().UpdateSettingsAvailability();
    const std::vector<QImage> pages = ShootSettingsPages(QString());
    // Asserted because the second picture is indexed below.
    ASSERT_EQ(pages.size(), 3u);
    // Setting 177 also has an editor in the quick start window, so the parent grid is given to
    // pick the one on the main window.
    TKontrolkaNastaw* quick = Gui->SettingEditors().Find(177, Gui->grdpnlPrzelaczenieGaz);
    // A point two pixels in from the left edge and halfway down, converted to window coordinates
    // because the picture is of the whole window.
    const QPoint inside = quick->mapTo(Gui.get(), QPoint(2, quick->height() / 2));
    EXPECT_EQ(QColor(pages[1].pixel(inside)), GraphicsColor::ToQColor(TKontrolkaNastaw::WarningColor));
    const std::pair<TForm*, const char*> windows[] = {
        { Gui->FrmTypSilnika, "engine-type" },
        { Gui->FrmTypWtrysku, "injection-type" },
        { Gui->FrmFiltrObrotow, "rpm-signal" },
        { Gui->FrmAdaptacja, "adaptation" },
        { Gui->FrmDzwiekPrzelaczenia, "switch-sound" },
        { Gui->FrmOpoznieniePrzelaczenia, "switch-delay" },
        { Gui->FrmSzybkiStart, "quick-start" },
        { Gui->FrmPodrzewanieWtryskiwaczy, "heating" },
        { Gui->FrmOpcjePrzyspieszenia, "acceleration" },
        { Gui->FrmDotryskiBenzynowe, "petrol-extra" },
    };
    Model().Settings[0] = 2; // the engine window with its Valvetronic group
    // The extra petrol injections come with hardware 83 of code 19 from the
    // firmware of 15-10-20 on; switched on, their three settings show too.
    Model().ActiveBlock[TIdentyfikacjaSterownika::HardwareNumber] = 83;
    Model().ActiveBlock[TIdentyfikacjaSterownika::Version] = 19;
    const std::uint8_t stamp[] = { 15, 10, 20 };
    // The three stamp bytes go into consecutive places of the block, starting at BuildStamp.
    std::copy(std::begin(stamp), std::end(stamp), Model().ActiveBlock.Data() + TIdentyfikacjaSterownika::BuildStamp);
    Model().Settings[248] = 1;
    // Called once all the settings and identification bytes are in place, so that availability is
    // worked out from the complete set.
    Model().UpdateSettingsAvailability();
    for (const auto& [form, name] : windows) {
        Gui->ShowChildWindow(form, true, poOwnerFormCenter, true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        Shot(*form, QString::fromLatin1(name));
        ExpectNoOverlap(*form);
        // Closed before the next one opens, so that the windows are shown one at a time.
        form->Close();
    }
}

} // namespace
