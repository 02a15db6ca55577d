// Renders the main pages for people to look at, in tab and full-page view,
// with the side panel collapsed, in full screen, and the password prompt:
// build/screens/pages-*.png.
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "controls/TMyPanel.h"
#include "controls/TScope.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TPageViews.h"
#include "mainwindow/TReadingsPanel.h"
#include "mainwindow/TTileMenu.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardView.h"
#include "pages/TFrmAdminPass.h"
#include "platform/vcl/DrawTextFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDrawTextLayout.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TImage.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TListBox.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QTabBar>
#include <QTest>
#include <algorithm>

namespace {

class PageScreens : public GuiFixture {
protected:
    QImage Shot(QWidget& Window, const QString& Name)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000)) << "the layout settled";
        QCoreApplication::processEvents();
        QImage image = Window.grab().toImage();
        const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + QStringLiteral("/pages-%1.png").arg(Name)));
        return image;
    }
    static QString PageName(const TTabSheet* Page) { return Page->Name().mid(3); }
    QRect Within(QWidget& Control) { return QRect(Control.mapTo(Gui.get(), QPoint(0, 0)), Control.size()); }
    static int TextWidth(const TControl& Control)
    {
        return QFontMetrics(Control.Font()->ToQFont()).horizontalAdvance(Control.Caption());
    }
    // Every caption of a page's rows is whole, and the controls of its row
    // begin after it.
    void ExpectRowsFit(const char* Name)
    {
        auto* rows = dynamic_cast<TWinControl*>(Gui->FindComponent(QString::fromLatin1(Name)));
        ASSERT_TRUE(rows) << Name;
        for (int i = 0; i < rows->ControlCount(); ++i)
            if (const auto* caption = dynamic_cast<const TLabel*>(rows->Controls(i))) {
                EXPECT_LE(TextWidth(*caption), caption->Width()) << caption->Caption().toStdString();
                for (int j = 0; j < rows->ControlCount(); ++j)
                    if (const TControl* other = rows->Controls(j); other != caption && other->Top() == caption->Top()) {
                        EXPECT_GE(other->Left(), caption->Left() + TextWidth(*caption))
                            << caption->Caption().toStdString();
                    }
            }
    }
};

TEST_F(PageScreens, EveryPageInBothViews)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    Shot(*Gui, QStringLiteral("start"));

    std::vector<TTabSheet*> pages;
    for (int index = 0; index < Gui->PageControlMain->PageCount(); ++index)
        if (Gui->PageControlMain->Pages(index)->TabVisible())
            pages.push_back(Gui->PageControlMain->Pages(index));
    ASSERT_EQ(pages.size(), 10u);
    for (TTabSheet* page : pages) {
        ASSERT_TRUE(Gui->ActivatePage(page));
        const QImage image = Shot(*Gui, QStringLiteral("tab-") + PageName(page));
        // The active tab stands out in the window colour from its neighbours.
        QTabBar* tabs = Gui->PageControlMain->TabBar();
        const QRect tab = tabs->tabRect(page->PageIndex()).translated(tabs->mapTo(Gui.get(), QPoint(0, 0)));
        EXPECT_EQ(QColor(image.pixel(tab.left() + 3, tab.center().y())), QColor(Qt::white))
            << PageName(page).toStdString();
    }

    for (const char* rows :
        { "pnlInfo", "pnlFirmware", "pnlKlient", "tbsModulOBDBody", "pnlSamochod", "pnlInstalacja" })
        ExpectRowsFit(rows);
    EXPECT_LE(TextWidth(*Gui->Button10), Gui->Button10->Width());
    EXPECT_LE(Gui->Button10->Left() + Gui->Button10->Width(), Gui->pnlInfoUstawieniePrzegladu->Width());

    MenuClicks::Click(Gui->menuFullScreenView);
    const QImage tiles = Shot(*Gui, QStringLiteral("tiles"));
    TTileMenu& menu = Gui->PageViews().Tiles();
    // Ten tiles in three columns: the first and the tenth sit in one column,
    // the rows below the fourth take no room.
    EXPECT_EQ(Within(*menu.Button(0)).left(), Within(*menu.Button(9)).left());
    EXPECT_LT(Within(*menu.Button(0)).bottom(), Within(*menu.Button(3)).top());
    EXPECT_GT(Within(*menu.Button(0)).height(), 40);
    // Every tile's caption fits its tile in the font it is drawn in.
    for (int index = 0; index < TTileMenu::ButtonCount; ++index)
        if (Vcl::Morvctrls::TMyButton* tile = menu.Button(index); tile->isVisible()) {
            EXPECT_LE(QFontMetrics(tile->Font()->ToQFont()).horizontalAdvance(tile->Caption()), tile->width())
                << tile->Caption().toStdString();
        }
    for (TTabSheet* page : pages) {
        ASSERT_TRUE(Gui->ActivatePage(page));
        const QImage image = Shot(*Gui, QStringLiteral("full-") + PageName(page));
        const QRect title = Within(*Gui->PageViews().Title());
        EXPECT_LT(title.bottom(), Within(*page).top() + 1) << "the title bar sits above the page";
        // The neighbours' captions never run under their icons.
        for (Vcl::Morvctrls::TMyButton* side : { Gui->PageViews().Previous(), Gui->PageViews().Next() })
            if (side->isVisible()) {
                EXPECT_LE(QFontMetrics(side->Font()->ToQFont()).horizontalAdvance(side->Caption())
                        + (side->Images() ? side->Images()->Width() : 0),
                    side->width())
                    << side->Caption().toStdString();
            }
    }
    QTest::mouseClick(Gui->PageViews().Back(), Qt::LeftButton, {}, Gui->PageViews().Back()->rect().center());
    MenuClicks::Click(Gui->menuFullScreenView);

    Gui->ToggleSidePanel();
    const QImage collapsed = Shot(*Gui, QStringLiteral("side-collapsed"));
    EXPECT_LT(Gui->pnlBoczny->Width(), 40);
    Gui->ToggleSidePanel();
}

TEST_F(PageScreens, EveryWizardPageInBothLanguages)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    // The pages as they stand with the room of the whole page area: the
    // readings panel beneath starts hidden.
    ASSERT_FALSE(Gui->LiveViews().Readings().Shown());
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsWizard));
    TWizardNavigator& wizard = Gui->Wizard();
    for (const int language : { TModulJezyka::LanguageRussian, TModulJezyka::LanguageUkrainian }) {
        Gui->LanguageModule()->LoadLanguage(language);
        Gui->LanguageModule()->TranslateForm(Gui.get());
        for (int page = 0; page < static_cast<int>(wizard.Table().size()); ++page) {
            Gui->ShowWizardPage(page, 0);
            const QImage image = Shot(*Gui, QStringLiteral("wizard-%1-%2").arg(language).arg(page));
            auto* window = dynamic_cast<TWinControl*>(wizard.Table()[static_cast<std::size_t>(page)].Window.data());
            ASSERT_TRUE(window && window->isVisible()) << page;
            // The page fills its area; every slot's editor and every
            // caption lie inside the page.
            const QRect area = Within(*window);
            EXPECT_EQ(area, Within(*Gui->WizardView().PageArea())) << page;
            for (QWidget* child : window->findChildren<QWidget*>())
                if (child->isVisible()) {
                    EXPECT_TRUE(area.contains(Within(*child))) << page << " " << child->objectName().toStdString();
                }
            // Every step but the greeting gives the user something to work:
            // an editor, a list or a button.
            const QList<QWidget*> children = window->findChildren<QWidget*>();
            EXPECT_TRUE(page == 0 || std::any_of(children.begin(), children.end(), [](const QWidget* Child) {
                return Child->isVisible() && (Child->focusPolicy() & Qt::TabFocus);
            })) << page;
            for (auto* caption : window->findChildren<Vcl::Morvctrls::TMyPanel*>())
                if (caption->isVisible() && caption->Tag() != 0 && !caption->WordWrap()) {
                    EXPECT_LE(TextWidth(*caption), caption->Width() + 2)
                        << page << " " << caption->Caption().toStdString();
                }
            // An editor's caption wraps between words only, and every line
            // stands inside its panel.
            for (auto* editor : window->findChildren<Vcl::Morvctrls::TKontrolkaNastaw*>()) {
                if (!editor->isVisible() || editor->Caption().isEmpty())
                    continue;
                const TRect room = editor->CaptionRect();
                const TDrawTextLayout lines(editor->Font()->ToQFont(), editor->Caption(), DT_WORDBREAK, room.Width());
                EXPECT_LE(lines.Width(), room.Width())
                    << language << "/" << page << " " << editor->Caption().toStdString();
                EXPECT_LE(static_cast<int>(lines.Lines().size()) * lines.LineHeight(), room.Height())
                    << language << "/" << page << " " << editor->Caption().toStdString();
            }
        }
    }
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsInformacjeAuta));
    Shot(*Gui, QStringLiteral("vehicle-uk"));
}

// The calibration step holds the calibration's controls with the small
// oscilloscope below them down to the page's foot, and every line of the
// oscilloscope's legend ends inside it, in both languages.
TEST_F(PageScreens, TheWizardsCalibrationStepShowsItsOscilloscopeWhole)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsWizard));
    TScope& scope = *Gui->LiveViews().Scopes().Calibration();
    for (const int language : { TModulJezyka::LanguageRussian, TModulJezyka::LanguageUkrainian }) {
        Gui->LanguageModule()->LoadLanguage(language);
        Gui->LanguageModule()->TranslateForm(Gui.get());
        Gui->ShowWizardPage(TWizardNavigator::CalibrationPage, 0);
        const QImage image = Shot(*Gui, QStringLiteral("wizard-calibration-%1").arg(language));
        const QRect area = Within(*Gui->WizardView().PageArea()), chart = Within(scope);
        ASSERT_TRUE(scope.isVisible()) << language;
        EXPECT_TRUE(area.contains(chart)) << language;
        // Down to the wizard's buttons, nothing empty in between.
        EXPECT_GE(chart.bottom(), area.bottom() - 12) << language;
        EXPECT_GE(chart.bottom(), Within(*Gui->WizardView().Next()).top() - 16) << language;
        EXPECT_GE(chart.height(), area.height() / 2) << language;
        // The legend stands in the last 138 pixels: ink there, none in the
        // last columns a line that runs on would reach.
        int ink = 0, spilled = 0;
        for (int y = chart.top(); y <= chart.bottom(); ++y) {
            for (int x = chart.right() - 130; x < chart.right() - 3; ++x)
                ink += qGray(image.pixel(x, y)) < 160;
            for (int x = chart.right() - 3; x <= chart.right(); ++x)
                spilled += image.pixel(x, y) != qRgb(255, 255, 255);
        }
        EXPECT_GT(ink, 100) << language;
        EXPECT_EQ(spilled, 0) << language;
    }
}

TEST_F(PageScreens, TheWizardPageWithItsListPictureAndButtons)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    ASSERT_TRUE(Gui->ActivatePage(Gui->tbsWizard));
    TWizardView& view = Gui->WizardView();
    TWizardNavigator& wizard = Gui->Wizard();
    // On the start page the list is hidden and the picture stands alone.
    Shot(*Gui, QStringLiteral("wizard-start"));
    EXPECT_TRUE(view.Picture()->isVisible());
    Gui->ShowWizardPage(2, +1);
    Shot(*Gui, QStringLiteral("wizard"));

    // Only the page the wizard stands on shows in the page area.
    for (std::size_t index = 0; index < wizard.Table().size(); ++index)
        EXPECT_EQ(wizard.Table()[index].Window->isVisible(), static_cast<int>(index) == wizard.Page()) << index;
    const QRect side = Within(*view.Side());
    const QRect list = Within(*view.PageList());
    const QRect picture = Within(*view.Picture());
    const QRect area = Within(*view.PageArea());
    const QRect back = Within(*view.Back());
    const QRect step = Within(*view.Step());
    const QRect next = Within(*view.Next());
    EXPECT_LT(list.right(), area.left()) << "the page list stands left of the page";
    EXPECT_LT(area.bottom(), back.top()) << "the buttons stand below the page";
    EXPECT_EQ(back.top(), next.top());
    EXPECT_LT(back.right(), step.left());
    EXPECT_LT(step.right(), next.left());
    EXPECT_GT(back.height(), 20);
    // The picture stands below every item of the list, within its column,
    // at a picture size no higher than a third of the column.
    ASSERT_TRUE(view.Picture()->isVisible());
    EXPECT_TRUE(side.contains(picture));
    const int items = view.PageList()->Count();
    EXPECT_LT(list.top() + view.PageList()->ItemRect(items - 1).Bottom, picture.top());
    EXPECT_LE(picture.height(), side.height() / 3);
    EXPECT_GE(picture.height(), 24);
}

TEST_F(PageScreens, FullScreenAndThePasswordPrompt)
{
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    MenuClicks::Click(Gui->menuFullScreenView);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->geometry() == Gui->screen()->geometry(); }, 30000));
    Shot(*Gui, QStringLiteral("fullscreen"));
    MenuClicks::Click(Gui->menuFullScreenView);

    TFrmAdminPass prompt(Gui.get());
    prompt.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&prompt));
    prompt.Edit1->SetText(QStringLiteral("secret"));
    const QImage image = Shot(prompt, QStringLiteral("password"));
    EXPECT_EQ(image.size(), QSize(647, 31));
    EXPECT_FALSE(prompt.Edit1->Text().isEmpty());
    prompt.Close();
}

} // namespace
