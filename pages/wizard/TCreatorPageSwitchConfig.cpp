/*
 * Builds a column of four group boxes, each with its own inner grid of three slots, so the groups
 * together cover slots 1 to 12. The constructor then hooks the page font's change event, and from
 * there PageFontChanged carries each new font height down to the groups. LeastHeight must match
 * this layout of four groups with three editors.
 */
#include "pages/wizard/TCreatorPageSwitchConfig.h"

#include "platform/vcl/TControlCollection.h"
#include "platform/vcl/TCustomGridPanel.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TGroupBox.h"

TCreatorPageSwitchConfig::TCreatorPageSwitchConfig(TComponent* AOwner)
    : TCreatorPage(AOwner, "CreatorPageSwitchConfig", 40700, QStringLiteral("Переключение"))
{
    Header(40703, QStringLiteral("Конфигурация переключения"));
    // Must exist before the Group calls, which put their boxes into it.
    GridPanel1 = Grid(this, "GridPanel1", { 100 }, { 25, 25, 25, 25 });
    GroupBox1 = Group("GroupBox1", 0, 41400, QStringLiteral("Температура переключения"), 1);
    GroupBox2 = Group("GroupBox2", 1, 41500, QStringLiteral("Давление газа"), 4);
    GroupBox3 = Group("GroupBox3", 2, 40300, QStringLiteral("Обороты двигателя"), 7);
    GroupBox4 = Group("GroupBox4", 3, 27000, QStringLiteral("Нагрузка"), 10);
    // The handler already installed is kept and called first by PageFontChanged; overwriting it
    // alone would cut off its reaction to font changes.
    FKeptFontChange = Font()->OnChange;
    Font()->OnChange = TNotifyEvent(this, &TCreatorPageSwitchConfig::PageFontChanged);
}

int TCreatorPageSwitchConfig::LeastHeight() const
{
    // An editor's value field around a line of the smallest font, the
    // group's caption line and its frame.
    constexpr int GroupCaption = 16, GroupFrame = 6;
    // Caption and frame add 22 to each group, so the result is the header, 88 and twelve editor
    // heights.
    return HeaderHeight + 4 * (GroupCaption + 3 * EditorHeight + GroupFrame);
}

TGroupBox* TCreatorPageSwitchConfig::Group(const char* Name, int Row, int Key, const QString& Text, int FirstSlot)
{
    auto* group = new TGroupBox(this);
    group->SetName(QString::fromLatin1(Name));
    group->SetTag(TextTag(Key));
    group->SetCaption(Text);
    GridPanel1->ControlCollection()->AddControl(group, 0, Row);
    group->SetParent(GridPanel1);
    group->SetAlign(alClient);
    TCustomGridPanel* rows = Grid(group, QByteArray(Name).append("Slots").constData(), { 100 }, { 33, 33, 34 });
    Slots(rows, FirstSlot, FirstSlot + 2, 0);
    return group;
}

void TCreatorPageSwitchConfig::PageFontChanged(TObject* Sender)
{
    if (FKeptFontChange)
        FKeptFontChange(Sender);
    GridPanel1->Font()->SetHeight(Font()->Height());
    for (TGroupBox* group : { GroupBox1, GroupBox2, GroupBox3, GroupBox4 })
        group->Realign();
}
