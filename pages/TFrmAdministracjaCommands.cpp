// The service window's own handlers: the log, the commands it sends through
// the controller object, the switch panel's raw requests and the dumps.
#include "controller/TSterownik.h"
#include "controls/TScope.h"
#include "controls/TSpinner.h"
#include "foundation/MyString.h"
#include "link/MorvPacketHeader1_t_.h"
#include "link/TMorvConnection.h"
#include "pages/TFrmAdministracja.h"
#include "pages/TServiceDumps.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCheckBox.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TLabel.h"
#include "platform/vcl/TRichEdit.h"
#include "platform/vcl/VirtualKeys.h"

#include <QCheckBox>

#include <array>
#include <cstring>

namespace {

// A panel message number is PanelProgramMessage plus a program of 0 to 15, so program 5 goes out
// as 0xF5. The handlers mask the program with 0x0F, which keeps the sum between 0xF0 and 0xFF and
// within a byte.
constexpr std::uint8_t PanelContext = 1, PanelProgramMessage = 0xF0, PanelArea = 15;
constexpr std::uint32_t PanelRetries = 11, PanelTimeOut = 250;
constexpr std::uint8_t IdleSliderCommand = 19;
constexpr int MonitorObdAddress = 193;
// The pair of program-area requests that leave in one transmission.
constexpr std::uint8_t PairFirst = 244, PairSecond = 245;
// Bytes one header takes in the paired packet. The buffer size and the second header's offset both
// follow from it, so it has to match the size of MorvPacketHeader1_t_.
constexpr std::size_t HeaderSize = 6;
constexpr TColor DumpColour = 0;

} // namespace

void TFrmAdministracja::AppendLogLine(const QString& Text, TColor Colour)
{
    // Empty text adds no blank line, so callers need not test for it.
    if (Text.isEmpty())
        return;
    // Appending moves the caret, and a focused view would follow it: the
    // focus steps aside while the user reads without auto-scroll.
    const bool stepAside = memoLogi->Focused() && !chbxAutoScroll->Checked();
    if (stepAside)
        chbxAutoScroll->CheckBox()->setFocus(Qt::OtherFocusReason);
    memoLogi->AppendLine(Text, Colour);
    if (stepAside)
        memoLogi->SetFocus();
}

// The handler is taken off before the state changes and put back afterwards, so code can set a box
// without running what a user's click would run. Box must not be null.
void TFrmAdministracja::SetStateSilently(TCheckBox* Box, TCheckBoxState State)
{
    const TNotifyEvent handler = Box->OnClick;
    Box->OnClick = {};
    Box->SetState(State);
    Box->OnClick = handler;
}

void TFrmAdministracja::SetCheckedSilently(TCheckBox* Box, bool Checked)
{
    SetStateSilently(Box, Checked ? cbChecked : cbUnchecked);
}

// The click handlers of these two boxes write to the controller object; the silent setters keep a
// refresh from sending the values straight back. Without a controller object the boxes stay as
// they are.
void TFrmAdministracja::RefreshPressureOptions()
{
    if (!FSterownik)
        return;
    SetCheckedSilently(cbxKorekta5Bar, FSterownik->GetGasPressureCorrection5Bar());
    SetCheckedSilently(chbxTabelkaOdCisnienia, FSterownik->GetPressureTable());
}

void TFrmAdministracja::btnCzyszczenieClick(TObject*)
{
    memoLogi->SetText(QString());
}

void TFrmAdministracja::chbxAutoScrollClick(TObject*)
{
    memoLogi->SetHideSelection(!chbxAutoScroll->Checked());
}

void TFrmAdministracja::memoLogiEnter(TObject*)
{
    chbxAutoScroll->SetChecked(true);
}

void TFrmAdministracja::cgbxLogujStanPracyClick(TObject*)
{
    if (FSterownik)
        FSterownik->SetLogOperatingState(cgbxLogujStanPracy->Checked());
}

void TFrmAdministracja::CheckBox18Click(TObject*)
{
    if (FSterownik)
        FSterownik->SetLogSwitchPanel(CheckBox18->Checked());
}

void TFrmAdministracja::CheckBox2Click(TObject*)
{
    if (FSterownik)
        FSterownik->SetLogRxSpeed(CheckBox2->Checked());
}

void TFrmAdministracja::btnModulObdOnClick(TObject*)
{
    if (FSterownik)
        FSterownik->Obd().Module().SendBootOn();
}

void TFrmAdministracja::btnModulObdoffClick(TObject*)
{
    if (FSterownik)
        FSterownik->Obd().Module().SendBootOff();
}

void TFrmAdministracja::chbxMonitorOBDClick(TObject*)
{
    // The setting is written as 1 or 0, and the box's caption goes along as the name of the write.
    if (FSterownik)
        FSterownik->WriteSettingRouted(MonitorObdAddress, chbxMonitorOBD->Checked() ? 1 : 0,
            TWriteName(chbxMonitorOBD->Caption()));
}

void TFrmAdministracja::Button1Click(TObject*)
{
    bool ok = false;
    // The text is read as a decimal number, so an empty field, "0x10" and "256" are all refused.
    // The range test comes before the cast to a byte, which would turn 256 into 0. A bad entry is
    // reported even when there is no controller object.
    const int code = edtObdModulAdmin->Text().trimmed().toInt(&ok);
    if (!ok || code < 0 || code > 255) {
        Dialogs().MessageBox(this, QStringLiteral("'%1' is not a valid command number").arg(edtObdModulAdmin->Text()),
            Caption(), MB_OK | MB_ICONERROR);
        return;
    }
    if (FSterownik)
        FSterownik->Obd().Module().SendCommand(static_cast<std::uint8_t>(code));
}

void TFrmAdministracja::Button3Click(TObject*)
{
    if (FSterownik)
        FSterownik->History().ShowBuildFingerprint();
}

void TFrmAdministracja::Button6Click(TObject*)
{
    if (FSterownik)
        FSterownik->RequestRefuelLog();
}

void TFrmAdministracja::cbxKorekta5BarClick(TObject*)
{
    if (FSterownik)
        FSterownik->SetGasPressureCorrection5Bar(cbxKorekta5Bar->Checked(), TWriteName(cbxKorekta5Bar->Caption()));
}

void TFrmAdministracja::chbxTabelkaOdCisnieniaClick(TObject*)
{
    if (FSterownik)
        FSterownik->SetPressureTable(chbxTabelkaOdCisnienia->Checked(), TWriteName(chbxTabelkaOdCisnienia->Caption()));
}

void TFrmAdministracja::CheckBox1Click(TObject*)
{
    // After the first click the box goes between checked and grayed.
    if (CheckBox1->State() == cbUnchecked)
        SetStateSilently(CheckBox1, cbGrayed);
}

void TFrmAdministracja::MyButton1Click(TObject*)
{
    // The command carries one byte, the low eight bits of the spinner's position.
    if (FSterownik)
        FSterownik->SendShortCommand(IdleSliderCommand, static_cast<std::uint8_t>(Spinner2->Position()), PanelTimeOut,
            PanelRetries);
}

void TFrmAdministracja::Button7Click(TObject*)
{
    if (FSterownik)
        FSterownik->RequestSilence();
}

void TFrmAdministracja::Button8Click(TObject*)
{
    if (FSterownik)
        FSterownik->RequestTalk();
}

void TFrmAdministracja::Spinner1Change(TObject*)
{
    Button12->SetTag(Spinner1->Position());
    // The prefix is joined on after the digits are upper-cased, so position 10 shows as 0xA and
    // not 0XA.
    Label1->SetCaption(QStringLiteral("0x") + QString::number(Spinner1->Position(), 16).toUpper());
}

void TFrmAdministracja::Button12Click(TObject*)
{
    QByteArray bytes;
    // Here -1 is the result that lets the send go on; with another result from Hex2Bin nothing is
    // queued and no message is shown.
    if (MyString::Hex2Bin(Edit1->Text(), bytes) != -1 || !FSterownik)
        return;
    FSterownik->QueueRequestArray(PanelContext,
        static_cast<std::uint8_t>(PanelProgramMessage + (Spinner1->Position() & 0x0F)), bytes, PanelTimeOut,
        PanelRetries, 0);
}

void TFrmAdministracja::Edit1KeyDown(TObject*, std::uint16_t& Key, TShiftState)
{
    if (Key != VK_RETURN)
        return;
    // Selecting the text lets the next entry replace the one just sent. Button12Click ignores its
    // sender, so passing the edit box is fine.
    Edit1->SelectAll();
    Button12Click(Edit1);
}

void TFrmAdministracja::Button15Click(TObject*)
{
    Edit1->SetText(QString());
}

void TFrmAdministracja::Button13Click(TObject* Sender)
{
    // The request number is the Tag of the button clicked, so buttons can share this handler. The
    // cast is unchecked: Sender has to be a TButton.
    if (FSterownik)
        FSterownik->SendRequest(PanelArea, static_cast<std::uint8_t>(static_cast<TButton*>(Sender)->Tag()));
}

void TFrmAdministracja::Button16Click(TObject*)
{
    if (!FSterownik)
        return;
    const std::uint8_t mask = GetBitMask();
    // The program comes from this button's own Tag, not from Spinner1, and the payload is the
    // single mask byte.
    FSterownik->QueueRequest(PanelContext, static_cast<std::uint8_t>(PanelProgramMessage + (Button16->Tag() & 0x0F)),
        &mask, 1, PanelTimeOut, PanelRetries, 0);
}

// Builds the mask from the boxes, bit 0 first: boxes 0 and 2 checked give 0x05.
std::uint8_t TFrmAdministracja::GetBitMask() const
{
    std::uint8_t mask = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (BitBoxes[bit]->Checked())
            mask = static_cast<std::uint8_t>(mask | (1 << bit));
    return mask;
}

// The boxes change silently, so a new mask leads to at most one send, from the call at the end,
// instead of one for each box that changes. A mask of 0x05 checks boxes 0 and 2 and clears the
// other six.
void TFrmAdministracja::SetBitMask(std::uint8_t Mask)
{
    for (int bit = 0; bit < 8; ++bit)
        SetCheckedSilently(BitBoxes[bit], Mask & (1 << bit));
    AutoSendBitMask();
}

void TFrmAdministracja::AutoSendBitMask()
{
    if (CheckBox12->Checked())
        Button16Click(Button16);
}

void TFrmAdministracja::Button18Click(TObject* Sender)
{
    SetBitMask(static_cast<std::uint8_t>(static_cast<TButton*>(Sender)->Tag()));
}

void TFrmAdministracja::Button20Click(TObject*)
{
    // The complement is computed as an int, and the cast cuts it back to eight bits: 0x05 becomes
    // 0xFA.
    SetBitMask(static_cast<std::uint8_t>(~GetBitMask()));
}

void TFrmAdministracja::Button21Click(TObject* Sender)
{
    // Two buttons can share this handler: Button21 flips CheckBox11, and another sender flips
    // CheckBox12.
    TCheckBox* box = Sender == Button21 ? CheckBox11 : CheckBox12;
    box->SetChecked(!box->Checked());
}

void TFrmAdministracja::CheckBox3Click(TObject* Sender)
{
    auto* box = static_cast<TCheckBox*>(Sender);
    // With CheckBox11 checked, checking a box makes its Tag the whole mask, whatever the other
    // boxes held. Unchecking a box leaves the others alone. Either branch reaches AutoSendBitMask
    // once.
    if (CheckBox11->Checked() && box->Checked())
        SetBitMask(static_cast<std::uint8_t>(box->Tag()));
    else
        AutoSendBitMask();
}

// Puts two bare headers into one queue item, so both requests leave together. The item is filled
// in place in the link's queue, then initialised, and the queue is processed last, when the item
// is complete.
void TFrmAdministracja::Button23Click(TObject*)
{
    TMorvConnection* link = FSterownik ? FSterownik->Link() : nullptr;
    if (!link)
        return;
    TTxQueItem& item = link->GetTxQue().emplace_back();
    // The buffer gets its full 12 bytes first, because the headers are written directly over them,
    // at offsets 0 and 6.
    item.Packet = QByteArray(static_cast<qsizetype>(2 * HeaderSize), '\0');
    item.TimeOut = PanelTimeOut;
    item.TimeStamp = -1;
    item.Retries = 0;
    const bool second = FSterownik->SelectedController() == 2;
    for (std::size_t i = 0; i < 2; ++i) {
        auto* header = reinterpret_cast<MorvPacketHeader1_t_*>(item.Packet.data() + i * HeaderSize);
        header->Initialize(0, second, false, PanelContext, i == 0 ? PairFirst : PairSecond, 0, 0);
        // PrepareSend works on the header's finished fields, so it follows Initialize.
        header->PrepareSend(true);
    }
    link->QueItemInit(item, false);
    link->ProcessQueue(ptrSending);
}

void TFrmAdministracja::Button2Click(TObject*)
{
    const int n = TServiceDumps::LineCount(edtIloscLini->Text());
    // The field is rewritten with the count LineCount settled on, so the user sees the number in
    // use.
    edtIloscLini->SetText(QString::number(n));
    std::array<std::uint8_t, DumpRecordSize> record{};
    // 0xA00000 / 128 gives 81920 slots, the upper bound of the walk.
    constexpr int recordSlots = static_cast<int>(0xA00000 / DumpRecordSize);
    for (int i = 0; i < recordSlots; ++i) {
        const std::uint8_t* held = FScope ? FScope->HeldRecord(i) : nullptr;
        // A missing record, or one shorter than 128 bytes, is dumped as zeros; the size test keeps
        // memcpy from reading past its end. The buffer is reused, so the fill also wipes the
        // record before it.
        if (held && FScope->RecordSize() >= DumpRecordSize)
            std::memcpy(record.data(), held, DumpRecordSize);
        else
            record.fill(0);
        const std::optional<QString> line = TServiceDumps::RecordLine(record.data());
        if (!line)
            continue;
        AppendLogLine(*line, DumpColour);
        if (i == n)
            break;
    }
}

void TFrmAdministracja::Button4Click(TObject*)
{
    if (!FSterownik)
        return;
    // The ring is read in place through a reference, and its lines go to the log in the order
    // ScannerLines returns them.
    const std::vector<std::uint8_t>& ring = FSterownik->Obd().Module().ScannerRing;
    for (const QString& line : TServiceDumps::ScannerLines(ring.data(), static_cast<std::uint32_t>(ring.size())))
        AppendLogLine(line, DumpColour);
}
