// Every text the windows show stands whole in its control at every window
// size, in both languages: captions, button texts, tabs, grid headings and
// single-line values, each measured in the control's own font.
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyComboBox.h"
#include "controls/TMyCustomButton.h"
#include "controls/TMyCustomControl.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TReadingSlot.h"
#include "mainwindow/TReadingsPanel.h"
#include "mainwindow/TWizardNavigator.h"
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
#include "platform/vcl/TAdvSmoothGauge.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomImageList.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TDrawTextLayout.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TListBox.h"
#include "platform/vcl/TMenuItem.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TStaticText.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TWrapperControl.h"
#include "tests/mainwindow/GuiOnSimFixture.h"
#include "tests/support/MenuClicks.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/car/SimCar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>

#include <sstream>

using Vcl::Morvctrls::TKontrolkaNastaw;
using Vcl::Morvctrls::TMyCustomButton;
using Vcl::Morvctrls::TMyCustomControl;

namespace {

// What does not fit: where, the text, the room it needs and the room it has.
struct TCut {
    std::string Where;
    QString Text;
    int Need;
    int Room;
};

std::string Path(const QWidget* Widget)
{
    std::string path;
    for (const QWidget* w = Widget; w != nullptr && !w->isWindow(); w = w->parentWidget())
        if (!w->objectName().isEmpty()) {
            path = w->objectName().toStdString() + (path.empty() ? "" : "/" + path);
            if (path.size() > 60)
                break;
        }
    return Widget->window()->objectName().toStdString() + ":"
        + (path.empty() ? Widget->metaObject()->className() : path);
}

int Advance(const QFont& Font, const QString& Text)
{
    return QFontMetrics(Font).horizontalAdvance(Text);
}

// The frame, bevels and border a panel draws inside its bounds.
int Inset(const TWinControl& Control)
{
    return Control.BorderWidth()
        + ((Control.BevelOuter() != bvNone) + (Control.BevelInner() != bvNone)) * Control.BevelWidth();
}

class TTextsWhole {
public:
    void Check(QWidget& Window)
    {
        QList<QWidget*> widgets = Window.findChildren<QWidget*>();
        widgets.prepend(&Window);
        for (QWidget* widget : widgets)
            if (widget->isVisible() && Shown(*widget))
                CheckOne(*widget);
    }
    std::string Report() const
    {
        std::ostringstream out;
        for (const TCut& cut : FCuts)
            out << cut.Where << " \"" << cut.Text.toStdString() << "\" needs " << cut.Need << " has " << cut.Room
                << "\n";
        return out.str();
    }
    bool Empty() const { return FCuts.empty(); }

private:
    // Some of it inside every parent: not scrolled away.
    static bool Shown(const QWidget& Widget)
    {
        const QWidget* window = Widget.window();
        QRect seen(Widget.mapTo(window, QPoint(0, 0)), Widget.size());
        for (const QWidget* parent = Widget.parentWidget(); parent && !seen.isEmpty() && parent != window;
             parent = parent->parentWidget())
            seen &= QRect(parent->mapTo(window, QPoint(0, 0)), parent->size());
        return !seen.isEmpty();
    }
    void Expect(const QWidget& Widget, const QString& Text, int Need, int Room)
    {
        if (Need <= Room)
            return;
        for (const TCut& cut : FCuts)
            if (cut.Where == Path(&Widget) && cut.Text == Text)
                return;
        FCuts.push_back({ Path(&Widget), Text, Need, Room });
    }
    // A single line of text: as wide as the room and no taller than it.
    void ExpectLine(const QWidget& Widget, const QFont& Font, const QString& Text, const QRect& Room)
    {
        if (Text.trimmed().isEmpty())
            return;
        const QFontMetrics metrics(Font);
        Expect(Widget, Text, metrics.horizontalAdvance(Text), Room.width());
        Expect(Widget, Text + QStringLiteral(" (height)"), metrics.ascent() + metrics.descent(), Room.height() + 1);
    }

    void CheckOne(QWidget& Widget)
    {
        if (auto* gauge = qobject_cast<TAdvSmoothGauge*>(&Widget)) {
            CheckDial(*gauge);
            return;
        }
        // A reading's name at the smallest font its slot allows has no
        // smaller one to shrink to.
        if (auto* slot = dynamic_cast<TReadingSlot*>(Widget.parentWidget());
            slot && &Widget == slot->NamePanel() && slot->NamePanel()->Font()->Height() <= TReadingSlot::SmallestFont)
            return;
        if (auto* control = dynamic_cast<TControl*>(&Widget); control && !dynamic_cast<TWrapperControl*>(control))
            CheckControl(*control);
        else if (auto* button = qobject_cast<QAbstractButton*>(&Widget))
            CheckButton(*button);
        else if (auto* edit = qobject_cast<QLineEdit*>(&Widget))
            CheckEdit(*edit);
        else if (auto* list = qobject_cast<QComboBox*>(&Widget))
            CheckList(*list);
        else if (auto* tabs = qobject_cast<QTabBar*>(&Widget))
            CheckTabs(*tabs);
        else if (auto* header = qobject_cast<QHeaderView*>(&Widget))
            CheckHeader(*header);
    }

    void CheckControl(TControl& Control)
    {
        if (auto* list = dynamic_cast<TListBox*>(&Control)) {
            // Each item on a line of its own, bold where it is the current one.
            QFont font = list->Font()->ToQFont();
            for (int index = 0; index < list->Count(); ++index) {
                const TRect item = list->ItemRect(index);
                font.setBold(index == list->ItemIndex());
                ExpectLine(*list, font, list->Items(index), QRect(item.Left, item.Top, item.Width(), item.Height()));
            }
            return;
        }
        const QString text = Control.Caption();
        if (text.trimmed().isEmpty())
            return;
        const QFont font = Control.Font()->ToQFont();
        QRect room = Control.rect();
        if (dynamic_cast<TLabel*>(&Control) || dynamic_cast<TStaticText*>(&Control)) {
            ExpectLine(Control, font, text, room);
        } else if (auto* box = dynamic_cast<TGroupBox*>(&Control)) {
            Expect(*box, text, Advance(font, text) + 14, box->width());
        } else if (auto* panel = dynamic_cast<TCustomPanel*>(&Control)) {
            if (!panel->ShowCaption())
                return;
            const int inset = Inset(*panel);
            room.adjust(inset, inset, -inset, -inset);
            CheckCaption(*panel, font, text, room, panel->WordWrap());
            if (!panel->WordWrap())
                CheckUncovered(*panel, font, text, room);
        } else if (auto* button = dynamic_cast<TMyCustomButton*>(&Control)) {
            if (!button->ShowCaption())
                return;
            const int edge = (room.height() < 24 ? 2 : 4);
            room.adjust(edge, 0, -edge, 0);
            if (button->Images()
                && (button->ImageAlignment() == Vcl::Morvctrls::iaLeft
                    || button->ImageAlignment() == Vcl::Morvctrls::iaRight))
                room.setWidth(room.width() - button->Images()->Width());
            CheckCaption(*button, font, text, room, button->WordWrap());
        } else if (auto* editor = dynamic_cast<TKontrolkaNastaw*>(&Control)) {
            const TRect caption = editor->CaptionRect();
            CheckCaption(*editor, font, text, QRect(caption.Left, caption.Top, caption.Width(), caption.Height()),
                true);
            if (editor->ListShown())
                CheckChoices(*editor->List()->ComboBox());
        } else if (auto* custom = dynamic_cast<TMyCustomControl*>(&Control)) {
            if (!custom->ShowCaption() || custom->EllipsisPosition() != epNone)
                return;
            const int inset = Inset(*custom);
            room.adjust(inset, inset, -inset, -inset);
            CheckCaption(*custom, font, text, room, custom->WordWrap());
        }
    }
    // A single-line caption where the panel draws it, beside its shown
    // children rather than under them.
    void CheckUncovered(TCustomPanel& Panel, const QFont& Font, const QString& Text, const QRect& Room)
    {
        const int width = Advance(Font, Text);
        const int left = Panel.Alignment() == taLeftJustify ? Room.left()
            : Panel.Alignment() == taRightJustify           ? Room.right() + 1 - width
                                                            : Room.left() + (Room.width() - width) / 2;
        const QRect drawn(left, Room.top() + (Room.height() - QFontMetrics(Font).height()) / 2, width,
            QFontMetrics(Font).height());
        for (const QObject* child : Panel.children())
            if (const auto* widget = qobject_cast<const QWidget*>(child);
                widget && widget->isVisible() && widget->geometry().intersects(drawn))
                Expect(Panel, Text + QStringLiteral(" (under ") + widget->objectName() + QLatin1Char(')'), 1, 0);
    }
    void CheckCaption(const QWidget& Widget, const QFont& Font, const QString& Text, const QRect& Room, bool Wrap)
    {
        if (!Wrap) {
            ExpectLine(Widget, Font, Text, Room);
            return;
        }
        // Wrapped between words: every line as wide as the room, all of them
        // no taller than it.
        const TDrawTextLayout lines(Font, Text, DT_WORDBREAK, Room.width());
        Expect(Widget, Text, lines.Width(), Room.width());
        Expect(Widget, Text + QStringLiteral(" (lines)"), static_cast<int>(lines.Lines().size()) * lines.LineHeight(),
            Room.height() + 1);
    }

    // The dial's name and unit, each line whole, inside the round face.
    void CheckDial(TAdvSmoothGauge& Gauge)
    {
        const QRectF room = Gauge.DialTextRect();
        const QFontMetricsF metrics(Gauge.DialFont()->ToQFont());
        const QStringList lines = Gauge.DialText.split(QLatin1Char('\n'));
        for (const QString& line : lines)
            Expect(Gauge, line.trimmed(), static_cast<int>(metrics.horizontalAdvance(line.trimmed())),
                static_cast<int>(room.width()));
        Expect(Gauge, Gauge.DialText + QStringLiteral(" (lines)"),
            static_cast<int>(lines.size() * metrics.lineSpacing()), static_cast<int>(room.height()) + 1);
        const double radius = std::min(Gauge.width(), Gauge.height()) / 2.0 - 2;
        Expect(Gauge, Gauge.DialText + QStringLiteral(" (face)"), static_cast<int>(room.bottom()),
            static_cast<int>(Gauge.height() / 2.0 + radius));
    }

    void CheckButton(QAbstractButton& Button)
    {
        QString text = Button.text();
        text.remove(QLatin1Char('&'));
        if (text.isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(&Button);
        option.text = text;
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(&Button))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(&Button))
            element = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<QPushButton*>(&Button))
            return;
        QRect room = Button.style()->subElementRect(element, &option, &Button);
        if (!Button.icon().isNull())
            room.setWidth(room.width() - Button.iconSize().width() - 4);
        ExpectLine(Button, Button.font(), text, room);
    }

    void CheckEdit(QLineEdit& Edit)
    {
        if (Edit.echoMode() != QLineEdit::Normal)
            return;
        QStyleOptionFrame option;
        option.initFrom(&Edit);
        option.rect = Edit.rect();
        option.lineWidth
            = Edit.hasFrame() ? Edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &Edit) : 0;
        QRect room = Edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &Edit);
        room = room.marginsRemoved(Edit.textMargins()).adjusted(2, 0, -2, 0);
        ExpectLine(Edit, Edit.font(), Edit.text(), room);
    }

    // Where a closed list draws its current item: its field beside the
    // drop-down button, inside the frame, a pixel in on either side.
    static QRect ListRoom(const QComboBox& List)
    {
        QStyleOptionComboBox option;
        option.initFrom(&List);
        option.frame = List.hasFrame();
        return List.style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &List)
            .adjusted(1, 0, -1, 0);
    }
    void CheckList(QComboBox& List)
    {
        if (!List.isEditable())
            ExpectLine(List, List.font(), List.currentText(), ListRoom(List));
    }
    // A setting's list shows whichever item the controller holds or the
    // technician chooses: each must stand whole in the closed list.
    void CheckChoices(QComboBox& List)
    {
        const QRect room = ListRoom(List);
        for (int index = 0; index < List.count(); ++index)
            ExpectLine(List, List.font(), List.itemText(index), room);
    }

    void CheckTabs(QTabBar& Tabs)
    {
        const int space = Tabs.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &Tabs);
        for (int index = 0; index < Tabs.count(); ++index) {
            if (!Tabs.isTabVisible(index))
                continue;
            // Tabs scrolled out of the bar come back with its arrows.
            const QRect tab = Tabs.tabRect(index);
            if (tab.intersects(Tabs.rect()))
                Expect(Tabs, Tabs.tabText(index), Advance(Tabs.font(), Tabs.tabText(index)) + space / 2, tab.width());
        }
    }

    // A grid's headings whole; its cells are left to it: the grids end a
    // long text with "…" by design (the change history's changes, the
    // message history's texts), and no heading is elided.
    void CheckHeader(QHeaderView& Header)
    {
        if (Header.orientation() != Qt::Horizontal || !Header.model())
            return;
        const int margin = Header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &Header);
        for (int section = 0; section < Header.count(); ++section) {
            if (Header.isSectionHidden(section) || Header.sectionSize(section) == 0)
                continue;
            const QString text = Header.model()->headerData(section, Qt::Horizontal).toString();
            if (text.isEmpty())
                continue;
            const QFontMetrics metrics(Header.font());
            int need = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                need = std::max(need, metrics.horizontalAdvance(line));
            Expect(Header, text, need + 2 * margin, Header.sectionSize(section));
        }
    }

    std::vector<TCut> FCuts;
};

struct TSizeCase {
    int Width, Height;
};
// The main window's size when no size was saved.
constexpr TSizeCase FirstSize{ 864, 572 };

class TextsWhole : public GuiOnSimFixture, public ::testing::WithParamInterface<std::tuple<TSizeCase, int>> {
protected:
    // The car a technician connects to: its settings fill the setting
    // editors' lists and choose their values.
    void SetUp() override
    {
        SimCar::Install(Sim);
        GuiOnSimFixture::SetUp();
    }
    void Settle()
    {
        Gui->RequestLayout();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Gui->LayoutPending(); }, 30000));
        QCoreApplication::processEvents();
    }
    // The window as the texts were checked, for people to look at:
    // build/screens/texts-*.png.
    void Shot(QWidget& Window, const QString& Name)
    {
        const auto [size, language] = GetParam();
        const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
        QDir().mkpath(folder);
        Window.grab().save(
            folder + QStringLiteral("/texts-%1x%2-%3-%4.png").arg(size.Width).arg(size.Height).arg(language).arg(Name));
    }
    // Each tab of a page control in turn, the texts checked on each.
    void EachTab(TPageControl* Tabs, TTextsWhole& Texts)
    {
        for (int index = 0; index < Tabs->PageCount(); ++index) {
            TTabSheet* sheet = Tabs->Pages(index);
            if (!sheet->TabVisible())
                continue;
            Tabs->SetActivePage(sheet);
            Settle();
            Texts.Check(*Gui);
            Shot(*Gui, sheet->Name());
        }
    }
};

TEST_P(TextsWhole, OnEveryPageAndWindow)
{
    const auto [size, language] = GetParam();
    if (Gui->LanguageModule()->CurrentLanguage() != language)
        PickLanguage(language);
    Gui->resize(size.Width, size.Height);
    Settle();
    // The pages at their largest: the readings panel below them closed.
    TReadingsPanel& readings = Gui->LiveViews().Readings();
    const auto clickStrip = [&] {
        QTest::mouseClick(readings.Strip(), Qt::LeftButton, {}, readings.Strip()->rect().center());
        Settle();
    };
    if (readings.Shown())
        clickStrip();
    ASSERT_FALSE(readings.Shown());
    TTextsWhole texts;
    for (int index = 0; index < Gui->PageControlMain->PageCount(); ++index) {
        TTabSheet* page = Gui->PageControlMain->Pages(index);
        if (!page->TabVisible())
            continue;
        ASSERT_TRUE(Gui->ActivatePage(page));
        Settle();
        texts.Check(*Gui);
        Shot(*Gui, page->Name());
        if (page == Gui->tbsWizard)
            for (int step = TWizardNavigator::FirstPage + 1; step <= TWizardNavigator::FinalPage; ++step) {
                Gui->ShowWizardPage(step, 0);
                Settle();
                texts.Check(*Gui);
                Shot(*Gui, QStringLiteral("wizard-%1").arg(step));
            }
        for (auto* inner : page->findChildren<TPageControl*>())
            if (inner->isVisible())
                EachTab(inner, texts);
    }
    clickStrip();
    ASSERT_TRUE(readings.Shown());
    texts.Check(*Gui);
    Shot(*Gui, QStringLiteral("readings"));
    if (size.Width == FirstSize.Width) {
        // A square window leaves the side panel its narrowest.
        Gui->resize(800, 800);
        Settle();
        texts.Check(*Gui);
        Shot(*Gui, QStringLiteral("square"));
        // The windows beside the main one, at their own sizes, each opened
        // as the user opens it.
        ScriptedDialogs unscripted;
        for (const char* item : { "menuHistoriaKomunikatow", "menuHistoriaZmianSterownikaNoweOkno",
                 "menuRejestrOstatniegoTankowania", "menuUstawieniaAVR" })
            MenuClicks::Click(dynamic_cast<TMenuItem*>(Gui->FindComponent(QString::fromLatin1(item))));
        ASSERT_TRUE(Gui->ActivatePage(Gui->tbsBledy));
        TButton* logWindow = Gui->ErrorsPage().btRejestrStanuPracyNoweOkno;
        QTest::mouseClick(logWindow->Inner(), Qt::LeftButton, {}, logWindow->Inner()->rect().center());
        for (TForm* group : { static_cast<TForm*>(Gui->FrmTypSilnika), static_cast<TForm*>(Gui->FrmTypWtrysku),
                 static_cast<TForm*>(Gui->FrmFiltrObrotow), static_cast<TForm*>(Gui->FrmAdaptacja),
                 static_cast<TForm*>(Gui->FrmDzwiekPrzelaczenia), static_cast<TForm*>(Gui->FrmOpoznieniePrzelaczenia),
                 static_cast<TForm*>(Gui->FrmSzybkiStart), static_cast<TForm*>(Gui->FrmPodrzewanieWtryskiwaczy),
                 static_cast<TForm*>(Gui->FrmOpcjePrzyspieszenia), static_cast<TForm*>(Gui->FrmDotryskiBenzynowe) })
            Gui->ShowChildWindow(group, true, poOwnerFormCenter, true);
        QCoreApplication::processEvents();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<TForm*>(window); form && form != Gui.get() && form->isVisible()) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
                texts.Check(*form);
                Shot(*form, form->objectName());
                form->Close();
            }
        // The gauge windows, at their own size: a unit of a letter or two,
        // of two letters and of a sign.
        for (const int id : { 2, 5, 13 }) {
            TForm* gauge = Gui->LiveViews().Gauges().Create(id, true);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(gauge));
            texts.Check(*gauge);
            Shot(*gauge, QStringLiteral("gauge-%1").arg(id));
            gauge->Close();
        }
    }

    EXPECT_TRUE(texts.Empty()) << size.Width << "x" << size.Height << " language " << language << "\n"
                               << texts.Report();
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, TextsWhole,
    ::testing::Combine(::testing::Values(FirstSize, TSizeCase{ 1280, 1000 }, TSizeCase{ 1920, 1080 }),
        ::testing::Values(TModulJezyka::LanguageRussian, TModulJezyka::LanguageUkrainian)),
    [](const auto& Info) {
        const TSizeCase size = std::get<0>(Info.param);
        return std::to_string(size.Width) + "x" + std::to_string(size.Height) + "_"
            + (std::get<1>(Info.param) == TModulJezyka::LanguageRussian ? "ru" : "uk");
    });

} // namespace
