// Every text the windows show stands whole where a user sees it, at every
// window size, in both languages, with the readings panel hidden and shown:
// captions, button texts, tabs, grid headings and single-line values, each
// measured in the control's own font by the style's own size hints, inside
// what its parents leave visible and clear of the controls drawn over it.
// The pages, their tabs and the wizard's steps are reached by clicks, the
// language by its menu while a page is shown; each check waits for the
// layout pass the program asks for, and makes none of its own.
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyButton.h"
#include "controls/TMyComboBox.h"
#include "controls/TMyCustomButton.h"
#include "controls/TMyCustomControl.h"
#include "foundation/TModulJezyka.h"
#include "mainwindow/TErrorsPage.h"
#include "mainwindow/TGasLevelWindow.h"
#include "mainwindow/TGaugeWindows.h"
#include "mainwindow/TLiveViews.h"
#include "mainwindow/TReadingSlot.h"
#include "mainwindow/TReadingsPanel.h"
#include "mainwindow/TScopePage.h"
#include "mainwindow/TScopeToolbar.h"
#include "mainwindow/TSwitchPanelPage.h"
#include "mainwindow/TSwitchPanelSettings.h"
#include "mainwindow/TWizardNavigator.h"
#include "mainwindow/TWizardPages.h"
#include "mainwindow/TWizardView.h"
#include "pages/TFrmAdaptacja.h"
#include "pages/TFrmDotryskiBenzynowe.h"
#include "pages/TFrmDzwiekPrzelaczenia.h"
#include "pages/TFrmFiltrObrotow.h"
#include "pages/TFrmOpcjePrzyspieszenia.h"
#include "pages/TFrmOpoznieniePrzelaczenia.h"
#include "pages/TFrmOscyloskop.h"
#include "pages/TFrmPodrzewanieWtryskiwaczy.h"
#include "pages/TFrmSzybkiStart.h"
#include "pages/TFrmTypSilnika.h"
#include "pages/TFrmTypWtrysku.h"
#include "pages/TFrmWskaznikPoziomuGazu.h"
#include "pages/TRGBSwitchForm.h"
#include "pages/TWndNozzleCalc.h"
#include "pages/TWndPasswordLock.h"
#include "pages/wizard/TCreatorPageOutputControl.h"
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
#include "platform/vcl/TModalResult.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TScrollBox.h"
#include "platform/vcl/TSpeedButton.h"
#include "platform/vcl/TStaticText.h"
#include "platform/vcl/TTabSet.h"
#include "platform/vcl/TTabSheet.h"
#include "platform/vcl/TWrapperControl.h"
#include "tests/mainwindow/GuiOnSimFixture.h"
#include "tests/mainwindow/SwitchPanelFixture.h"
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
#include <QRegion>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QToolButton>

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

Qt::Alignment AlignOf(TAlignment Align)
{
    return Align == taRightJustify ? Qt::AlignRight : Align == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}

// The page a control stands on.
TTabSheet* SheetOf(QWidget* Control)
{
    QWidget* sheet = Control;
    while (sheet && !dynamic_cast<TTabSheet*>(sheet))
        sheet = sheet->parentWidget();
    return dynamic_cast<TTabSheet*>(sheet);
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
    // At the window's first size a reading's name may stand at the smallest
    // font its slot allows, cut where even that is too large; at any other
    // size it is whole.
    explicit TTextsWhole(bool FloorExempt) : FFloorExempt(FloorExempt) {}
    void Check(QWidget& Window)
    {
        QList<QWidget*> widgets = Window.findChildren<QWidget*>();
        widgets.prepend(&Window);
        for (QWidget* widget : widgets)
            if (widget->isVisible())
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
    // The part of a widget a user sees, in the window's coordinates: inside
    // every parent, less what the controls stacked above it on the way up
    // draw over it. A scroll box's content counts as seen down its length,
    // as the box scrolls to it.
    static QRegion Seen(const QWidget& Widget)
    {
        const QWidget* window = Widget.window();
        const auto inWindow = [window](const QWidget& W) { return QRect(W.mapTo(window, QPoint(0, 0)), W.size()); };
        QRegion seen(inWindow(Widget));
        const QWidget* child = &Widget;
        for (const QWidget* parent = Widget.parentWidget(); parent && !seen.isEmpty();
             child = parent, parent = parent->parentWidget()) {
            const QObjectList& siblings = parent->children();
            for (qsizetype i = siblings.indexOf(child) + 1; i < siblings.size(); ++i)
                if (const auto* above = qobject_cast<const QWidget*>(siblings[i]);
                    above && !above->isWindow() && above->isVisible())
                    seen -= inWindow(*above);
            if (parent == window)
                break;
            const QRect room = inWindow(*parent);
            if (qobject_cast<const TScrollBox*>(parent)) {
                seen &= QRect(room.left(), -100000, room.width(), 200000);
                break;
            }
            seen &= room;
        }
        return seen;
    }
    // Where a line Width wide and Height high stands in Room, aligned as
    // the control draws it.
    static QRect Drawn(const QRect& Room, int Width, int Height, Qt::Alignment Align)
    {
        const int left = (Align & Qt::AlignRight) ? Room.right() + 1 - Width
            : (Align & Qt::AlignHCenter)          ? Room.left() + (Room.width() - Width) / 2
                                                  : Room.left();
        return QRect(left, Room.top() + (Room.height() - Height) / 2, Width, Height) & Room;
    }
    // The text drawn at Drawn (the widget's coordinates) is seen whole.
    void ExpectSeen(const QWidget& Widget, const QString& Text, const QRect& Drawn)
    {
        if (Drawn.isEmpty())
            return;
        const QRect drawn(Widget.mapTo(Widget.window(), Drawn.topLeft()), Drawn.size());
        if (!(QRegion(drawn) - Seen(Widget)).isEmpty())
            Expect(Widget, Text + QStringLiteral(" (covered)"), 1, 0);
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
    // A single line of text: as wide as the room, no taller than it, and
    // seen where it is drawn.
    void ExpectLine(const QWidget& Widget, const QFont& Font, const QString& Text, const QRect& Room,
        Qt::Alignment Align = Qt::AlignLeft)
    {
        if (Text.trimmed().isEmpty())
            return;
        const QFontMetrics metrics(Font);
        const int width = metrics.horizontalAdvance(Text), height = metrics.ascent() + metrics.descent();
        Expect(Widget, Text, width, Room.width());
        Expect(Widget, Text + QStringLiteral(" (height)"), height, Room.height() + 1);
        ExpectSeen(Widget, Text, Drawn(Room, width, height, Align));
    }

    void CheckOne(QWidget& Widget)
    {
        if (auto* gauge = qobject_cast<TAdvSmoothGauge*>(&Widget)) {
            CheckDial(*gauge);
            return;
        }
        if (auto* slot = dynamic_cast<TReadingSlot*>(Widget.parentWidget()); FFloorExempt && slot
            && &Widget == slot->NamePanel() && slot->NamePanel()->Font()->Height() <= TReadingSlot::SmallestFont)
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
            // Those scrolled out of the list come back with its bar.
            for (int index = 0; index < list->Count(); ++index) {
                const QRect item(list->ItemRect(index).Left, list->ItemRect(index).Top, list->ItemRect(index).Width(),
                    list->ItemRect(index).Height());
                font.setBold(index == list->ItemIndex());
                if (list->rect().contains(item))
                    ExpectLine(*list, font, list->Items(index), item);
            }
            return;
        }
        const QString text = Control.Caption();
        if (text.trimmed().isEmpty())
            return;
        const QFont font = Control.Font()->ToQFont();
        QRect room = Control.rect();
        if (auto* label = dynamic_cast<TLabel*>(&Control)) {
            ExpectLine(Control, font, text, room, AlignOf(label->Alignment()));
        } else if (dynamic_cast<TStaticText*>(&Control)) {
            ExpectLine(Control, font, text, room);
        } else if (auto* box = dynamic_cast<TGroupBox*>(&Control)) {
            Expect(*box, text, Advance(font, text) + 14, box->width());
        } else if (auto* panel = dynamic_cast<TCustomPanel*>(&Control)) {
            if (!panel->ShowCaption())
                return;
            const int inset = Inset(*panel);
            room.adjust(inset, inset, -inset, -inset);
            CheckCaption(*panel, font, text, room, panel->WordWrap(), AlignOf(panel->Alignment()));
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
            CheckCaption(*button, font, text, room, button->WordWrap(), Qt::AlignHCenter);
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
            CheckCaption(*custom, font, text, room, custom->WordWrap(), AlignOf(custom->Alignment()));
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
    void CheckCaption(const QWidget& Widget, const QFont& Font, const QString& Text, const QRect& Room, bool Wrap,
        Qt::Alignment Align = Qt::AlignLeft)
    {
        if (!Wrap) {
            ExpectLine(Widget, Font, Text, Room, Align);
            return;
        }
        // Wrapped between words: every line as wide as the room, all of them
        // no taller than it.
        const TDrawTextLayout lines(Font, Text, DT_WORDBREAK, Room.width());
        Expect(Widget, Text, lines.Width(), Room.width());
        const int height = static_cast<int>(lines.Lines().size()) * lines.LineHeight();
        Expect(Widget, Text + QStringLiteral(" (lines)"), height, Room.height() + 1);
        ExpectSeen(Widget, Text, Drawn(Room, lines.Width(), height, Align));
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
        ExpectLine(Button, Button.font(), text, room,
            qobject_cast<QPushButton*>(&Button) ? Qt::AlignHCenter : Qt::AlignLeft);
    }

    // A field's text measured as the field's own size hint measures it:
    // the style's frame around the text, its margins and the field's two
    // pixels on either side.
    void CheckEdit(QLineEdit& Edit)
    {
        if (Edit.echoMode() != QLineEdit::Normal || Edit.text().trimmed().isEmpty())
            return;
        QStyleOptionFrame option;
        option.initFrom(&Edit);
        option.rect = Edit.rect();
        option.lineWidth
            = Edit.hasFrame() ? Edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &Edit) : 0;
        const QFontMetrics metrics(Edit.font());
        const QMargins margins = Edit.textMargins();
        const int text = metrics.horizontalAdvance(Edit.text());
        const QSize need = Edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option,
            QSize(text + 4 + margins.left() + margins.right(), metrics.height()), &Edit);
        Expect(Edit, Edit.text(), need.width(), Edit.width());
        const QRect room = Edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &Edit);
        Expect(Edit, Edit.text() + QStringLiteral(" (height)"), metrics.ascent() + metrics.descent(),
            room.height() + 1);
        ExpectSeen(Edit, Edit.text(),
            Drawn(room, text, metrics.ascent() + metrics.descent(), Edit.alignment() & Qt::AlignHorizontal_Mask));
    }

    // A closed list's item measured as the list's own size hint measures
    // its items: the style's frame and drop-down button around the text.
    void ExpectItem(QComboBox& List, const QString& Text)
    {
        if (Text.trimmed().isEmpty())
            return;
        QStyleOptionComboBox option;
        option.initFrom(&List);
        option.frame = List.hasFrame();
        option.currentText = Text;
        const QFontMetrics metrics(List.font());
        const int text = metrics.horizontalAdvance(Text);
        const QSize need
            = List.style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(text, metrics.height()), &List);
        Expect(List, Text, need.width(), List.width());
        const QRect field
            = List.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &List);
        Expect(List, Text + QStringLiteral(" (height)"), metrics.ascent() + metrics.descent(), field.height() + 1);
        ExpectSeen(List, Text, Drawn(field, text, metrics.ascent() + metrics.descent(), Qt::AlignLeft));
    }
    void CheckList(QComboBox& List)
    {
        if (!List.isEditable())
            ExpectItem(List, List.currentText());
    }
    // A setting's list shows whichever item the controller holds or the
    // technician chooses: each must stand whole in the closed list.
    void CheckChoices(QComboBox& List)
    {
        for (int index = 0; index < List.count(); ++index)
            ExpectItem(List, List.itemText(index));
    }

    // Each tab whole in the bar: one scrolled out of it comes back with the
    // bar's arrows, one half under the arrows is cut.
    void CheckTabs(QTabBar& Tabs)
    {
        const int space = Tabs.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &Tabs);
        QRegion bar(Tabs.rect());
        for (const QObject* child : Tabs.children())
            if (const auto* arrow = qobject_cast<const QWidget*>(child); arrow && arrow->isVisible())
                bar -= arrow->geometry();
        for (int index = 0; index < Tabs.count(); ++index) {
            if (!Tabs.isTabVisible(index))
                continue;
            const QRect tab = Tabs.tabRect(index);
            if (!tab.intersects(Tabs.rect()))
                continue;
            const QString text = Tabs.tabText(index);
            const int width = Advance(Tabs.font(), text);
            Expect(Tabs, text, width + space, tab.width());
            if (!(QRegion(tab) - bar).isEmpty())
                Expect(Tabs, text + QStringLiteral(" (under the arrows)"), 1, 0);
            ExpectSeen(Tabs, text, Drawn(tab, width, QFontMetrics(Tabs.font()).height(), Qt::AlignHCenter));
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

    bool FFloorExempt;
    std::vector<TCut> FCuts;
};

struct TSizeCase {
    int Width, Height;
};
// The main window's size when no size was saved.
constexpr TSizeCase FirstSize{ 864, 572 };

// Reaches pages and tabs by clicks and keeps what it checked for people to
// look at, over the fixture of the car the window is connected to.
template <class Car>
class TextsFixture : public Car, public ::testing::WithParamInterface<std::tuple<TSizeCase, int>> {
protected:
    using Car::Gui;

    // The window at the size of the case, its language picked from the menu
    // while the errors page is shown, coming from the other language in
    // every case; the page is checked as the pick leaves it.
    void SizeAndLanguage(TTextsWhole& Texts)
    {
        const auto [size, language] = GetParam();
        Gui->resize(size.Width, size.Height);
        Settle();
        ClickTab(Gui->PageControlMain, Gui->tbsBledy);
        if (Gui->LanguageModule()->CurrentLanguage() == language) {
            this->PickLanguage(language == TModulJezyka::LanguageRussian ? TModulJezyka::LanguageUkrainian
                                                                         : TModulJezyka::LanguageRussian);
            Settle();
        }
        this->PickLanguage(language);
        Settle();
        Texts.Check(*Gui);
        Shot(*Gui, QStringLiteral("language-picked"));
    }
    static bool AtFirstSize()
    {
        const TSizeCase size = std::get<0>(GetParam());
        return size.Width == FirstSize.Width && size.Height == FirstSize.Height;
    }
    // The readings panel beneath the pages, shown by its strip.
    void ShowReadings()
    {
        TReadingsPanel& readings = Gui->LiveViews().Readings();
        ASSERT_FALSE(readings.Shown());
        QTest::mouseClick(readings.Strip(), Qt::LeftButton, {}, readings.Strip()->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return readings.Panel()->isVisible(); }, 30000));
        Settle();
    }
    // The layout pass the program asks for after what the test did, and
    // none it did not ask for.
    void Settle()
    {
        QCoreApplication::processEvents();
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
    // A click on a page's tab, through the bar's arrows where the tab
    // stands scrolled out of the bar or under them; waits for the page.
    void ClickTab(TPageControl* Tabs, TTabSheet* Sheet)
    {
        // The tabs are the pages with a visible tab, the page's in a row
        // of their own where they take more rows.
        int index = 0;
        for (int page = 0; page < Sheet->PageIndex(); ++page)
            index += Tabs->Pages(page)->TabVisible() ? 1 : 0;
        QTabBar* bar = Tabs->TabBarOf(index);
        const auto arrow = [bar](bool Right) -> QWidget* {
            QWidget* found = nullptr;
            for (QObject* child : bar->children())
                if (auto* button = qobject_cast<QWidget*>(child); button && button->isVisible()
                    && (!found || (Right ? button->x() > found->x() : button->x() < found->x())))
                    found = button;
            return found;
        };
        for (int step = 0; step < bar->count(); ++step) {
            QWidget* right = arrow(true);
            const QRect tab = bar->tabRect(index);
            if (!right || tab.right() < arrow(false)->x())
                break;
            QWidget* scroll = tab.left() < 0 ? arrow(false) : right;
            QTest::mouseClick(scroll, Qt::LeftButton, {}, scroll->rect().center());
        }
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Tabs->ActivePage() == Sheet; }, 30000)) << Sheet->Name().toStdString();
        Settle();
    }
    // Each tab of a page control in turn, the texts checked on each.
    void EachTab(TPageControl* Tabs, TTextsWhole& Texts, const QString& Shown)
    {
        for (int index = 0; index < Tabs->PageCount(); ++index) {
            TTabSheet* sheet = Tabs->Pages(index);
            if (!sheet->TabVisible())
                continue;
            ClickTab(Tabs, sheet);
            Texts.Check(*Gui);
            Shot(*Gui, Shown + sheet->Name());
        }
    }
};

class TextsWhole : public TextsFixture<GuiOnSimFixture> {
protected:
    // The car a technician connects to: its settings fill the setting
    // editors' lists and choose their values; a service reminder far from
    // due lets the controller be locked. The windows beside the main one
    // are made before it shows, as the program makes them.
    void SetUp() override
    {
        SimCar::Install(Sim);
        QByteArray settings = Sim.Memory().Page(ServicePage, 0);
        settings[ServiceReminder] = 1;
        settings[ServiceReminder + 1] = 0x10;
        settings[ServiceReminder + 2] = 0x10;
        Sim.Memory().SetPage(ServicePage, 0, settings);
        WndNozzleCalc = new TWndNozzleCalc(nullptr);
        WndPasswordLock = new TWndPasswordLock(nullptr);
        GuiOnSimFixture::SetUp();
    }
    void TearDown() override
    {
        GuiOnSimFixture::TearDown();
        delete WndNozzleCalc;
        WndNozzleCalc = nullptr;
        delete WndPasswordLock;
        WndPasswordLock = nullptr;
    }
    static constexpr int ServicePage = 8, ServiceReminder = 120;
    // The wizard's steps: back to its first by "<< Назад", forward by
    // "Далее >>" up to the calibration; the steps after it follow a
    // calibration run, and are shown as its end shows them.
    void EachWizardStep(TTextsWhole& Texts, const QString& Shown)
    {
        TWizardView& view = Gui->WizardView();
        BackToTheFirstStep();
        const auto check = [&] {
            Texts.Check(*Gui);
            Shot(*Gui, Shown + QStringLiteral("wizard-%1").arg(Gui->Wizard().Page()));
        };
        while (Gui->Wizard().Page() < TWizardNavigator::CalibrationPage) {
            ClickWizard(view.Next());
            check();
        }
        for (int step = TWizardNavigator::CalibrationPage + 1; step <= TWizardNavigator::FinalPage; ++step) {
            Gui->ShowWizardPage(step, 0);
            Settle();
            check();
        }
    }
    void ClickWizard(Vcl::Morvctrls::TMyButton* Button)
    {
        const int step = Gui->Wizard().Page();
        QTest::mouseClick(Button, Qt::LeftButton, {}, Button->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->Wizard().Page() != step; }, 30000));
        Settle();
    }
    void BackToTheFirstStep()
    {
        while (Gui->Wizard().Page() > TWizardNavigator::FirstPage && Gui->WizardView().Back()->isVisible())
            ClickWizard(Gui->WizardView().Back());
    }
    // Every page, its tabs and the wizard's steps, each reached as a user
    // reaches it.
    void EachPage(TTextsWhole& Texts, const QString& Shown)
    {
        for (int index = 0; index < Gui->PageControlMain->PageCount(); ++index) {
            TTabSheet* page = Gui->PageControlMain->Pages(index);
            if (!page->TabVisible())
                continue;
            ClickTab(Gui->PageControlMain, page);
            Texts.Check(*Gui);
            Shot(*Gui, Shown + page->Name());
            if (page == Gui->tbsWizard)
                EachWizardStep(Texts, Shown);
            for (auto* inner : page->findChildren<TPageControl*>())
                if (inner->isVisible())
                    EachTab(inner, Texts, Shown);
        }
    }
};

TEST_P(TextsWhole, OnEveryPageAndWindow)
{
    const auto [size, language] = GetParam();
    TTextsWhole texts(AtFirstSize());
    SizeAndLanguage(texts);
    // The pages with the whole page area, then with the readings panel
    // beneath them.
    EachPage(texts, QString());
    ShowReadings();
    EachPage(texts, QStringLiteral("readings-"));
    if (AtFirstSize()) {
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
        // The nozzle calculator, by its button on the wizard's output step.
        ClickTab(Gui->PageControlMain, Gui->tbsWizard);
        BackToTheFirstStep();
        while (!Gui->WizardPages().OutputControl->isVisible() && Gui->WizardView().Next()->isVisible())
            ClickWizard(Gui->WizardView().Next());
        QPushButton* calculator = Gui->WizardPages().OutputControl->Button1->Button();
        QTest::mouseClick(calculator, Qt::LeftButton, {}, calculator->rect().center());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(WndNozzleCalc));
        ClickTab(Gui->PageControlMain, Gui->tbsBledy);
        TButton* logWindow = Gui->ErrorsPage().btRejestrStanuPracyNoweOkno;
        QTest::mouseClick(logWindow->Inner(), Qt::LeftButton, {}, logWindow->Inner()->rect().center());
        for (TForm* group : { static_cast<TForm*>(Gui->FrmTypSilnika), static_cast<TForm*>(Gui->FrmTypWtrysku),
                 static_cast<TForm*>(Gui->FrmFiltrObrotow), static_cast<TForm*>(Gui->FrmAdaptacja),
                 static_cast<TForm*>(Gui->FrmDzwiekPrzelaczenia), static_cast<TForm*>(Gui->FrmOpoznieniePrzelaczenia),
                 static_cast<TForm*>(Gui->FrmSzybkiStart), static_cast<TForm*>(Gui->FrmPodrzewanieWtryskiwaczy),
                 static_cast<TForm*>(Gui->FrmOpcjePrzyspieszenia), static_cast<TForm*>(Gui->FrmDotryskiBenzynowe) })
            Gui->ShowChildWindow(group, true, poOwnerFormCenter, true);
        // The oscilloscope in a window of its own, by the administrator's
        // button on its page.
        Gui->EnterAdminMode();
        ClickTab(Gui->PageControlMain, Gui->tbsOscyloskop);
        TSpeedButton* scopeWindow = Gui->ScopePage().Toolbar().spdbtnOscyloskopNoweOkno;
        QTest::mouseClick(scopeWindow->Button(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->FrmOscyloskop->isVisible(); }, 30000));
        QCoreApplication::processEvents();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* form = dynamic_cast<TForm*>(window); form && form != Gui.get() && form->isVisible()) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
                texts.Check(*form);
                Shot(*form, form->objectName());
                form->Close();
            }
        // The dialogs a user runs from the menu, and the controller lock
        // by its button on the controller's page, checked while they run.
        const auto checked = [&](ScriptedDialogs& Dialogs) {
            Dialogs.AnswerForm([&](TForm& Form) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&Form));
                texts.Check(Form);
                Shot(Form, Form.objectName());
                return mrCancel;
            });
        };
        for (TMenuItem* item : { Gui->menuUstawieniaProgramu, Gui->menuOProgramie }) {
            ScriptedDialogs dialogs;
            checked(dialogs);
            MenuClicks::Click(item);
            EXPECT_EQ(dialogs.Forms().size(), 1u) << item->Name().toStdString();
        }
        {
            ScriptedDialogs dialogs;
            checked(dialogs);
            ClickTab(Gui->PageControlMain, SheetOf(Gui->Button10));
            ASSERT_TRUE(QTest::qWaitFor([&] { return Gui->Button10->Visible() && Gui->Button10->Enabled(); }, 30000));
            QTest::mouseClick(Gui->Button10->Button(), Qt::LeftButton);
            EXPECT_EQ(dialogs.Forms().size(), 1u) << "the controller lock";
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

class TextsWholeOnDigitalPanel : public TextsFixture<SwitchPanelFixture> {};

TEST_P(TextsWholeOnDigitalPanel, OnTheSwitchPanelsPageAndSettings)
{
    const auto [size, language] = GetParam();
    ConnectDigitalPanel();
    if (HasFatalFailure())
        return;
    TTextsWhole texts(AtFirstSize());
    SizeAndLanguage(texts);
    ClickTab(Gui->PageControlMain, Gui->tbsCentralkaCyfrowa);
    texts.Check(*Gui);
    Shot(*Gui, QStringLiteral("digital-page"));
    ShowReadings();
    texts.Check(*Gui);
    Shot(*Gui, QStringLiteral("digital-readings-page"));
    // The panel's settings by their button on the page, each of their tabs.
    QTest::mouseClick(Views().Page().Button9->Button(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Views().GasLevel().SettingsShown(); }, 30000));
    TForm& window = *Views().GasLevel().Window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTabBar* tabs = Views().Settings().Form().TabSet1->Bar();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return tabs->currentIndex() == tab; }, 30000));
        QCoreApplication::processEvents();
        texts.Check(window);
        Shot(window, QStringLiteral("digital-settings-%1").arg(tab));
    }

    EXPECT_TRUE(texts.Empty()) << size.Width << "x" << size.Height << " language " << language << "\n"
                               << texts.Report();
}

const auto SizesAndLanguages
    = ::testing::Combine(::testing::Values(FirstSize, TSizeCase{ 1280, 1000 }, TSizeCase{ 1920, 1080 }),
        ::testing::Values(TModulJezyka::LanguageRussian, TModulJezyka::LanguageUkrainian));

std::string CaseName(const ::testing::TestParamInfo<std::tuple<TSizeCase, int>>& Info)
{
    const TSizeCase size = std::get<0>(Info.param);
    return std::to_string(size.Width) + "x" + std::to_string(size.Height) + "_"
        + (std::get<1>(Info.param) == TModulJezyka::LanguageRussian ? "ru" : "uk");
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, TextsWhole, SizesAndLanguages, CaseName);
INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, TextsWholeOnDigitalPanel, SizesAndLanguages, CaseName);

} // namespace
