#include "mainwindow/TSupportReport.h"

#include "controller/TSterownik.h"
#include "controls/TScope.h"
#include "foundation/LanguageKeys.h"
#include "foundation/TModulJezyka.h"
#include "foundation/TOpcjeProgramuRejestr.h"
#include "mainwindow/FGui.h"
#include "mainwindow/TLiveScopes.h"
#include "mainwindow/TLiveViews.h"
#include "pages/TFrmWysylanieZgloszenia.h"
#include "platform/net/MailComposer.h"
#include "platform/vcl/MessageBoxFlags.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TDialogs.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TMemo.h"

#include <QDateTime>
#include <QNetworkInformation>
#include <QTextBoundaryFinder>

#include <algorithm>

using LanguageKeys::PackTag;

namespace {

// Texts of section 11, and of section 10 for the line.
constexpr int NoInternet = 41;
constexpr int ReportSent = 42;
constexpr int ReportSending = 83;
constexpr int AccountNotSet = 303;
constexpr int ArchiveNotWritten = 304;
constexpr int OutcomeTexts[] = { 0, 305, 306, 307, 308, 309, 309 };

const QString Caption = QStringLiteral("PELM VUSK");
// The bytes a file name may take, less the suffix of the temporary twin
// an archive is written to before it replaces the file.
constexpr qsizetype LongestFileName = 255 - 7;

bool SystemOnline()
{
    // Without a back-end that knows, the state is unknown: then the mail
    // server's own answer tells.
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    const QNetworkInformation* information = QNetworkInformation::instance();
    return !information || information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

// The make or model as a part of a file name: no folder separators, nothing
// the file systems refuse.
QString NamePart(const QString& Text, const QString& Empty)
{
    QString part = Text.trimmed();
    for (QChar& c : part)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return part.isEmpty() || part == QStringLiteral(".") || part == QStringLiteral("..") ? Empty : part;
}

// The text cut to at most Bytes bytes of UTF-8, after a whole character,
// without blanks at its end.
QString CutToBytes(const QString& Text, qsizetype Bytes)
{
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, Text);
    qsizetype end = 0;
    for (qsizetype at = characters.toNextBoundary(); at > 0; at = characters.toNextBoundary()) {
        if (QStringView(Text).left(at).toUtf8().size() > Bytes)
            break;
        end = at;
    }
    return Text.left(end).trimmed();
}

// The make and the model share Room bytes: the shorter keeps its whole
// text when it fits in half, the longer takes the rest, so that both stay
// recognisable.
void FitNameParts(QString& Make, QString& Model, qsizetype Room)
{
    const qsizetype make = Make.toUtf8().size();
    const qsizetype model = Model.toUtf8().size();
    if (make + model <= Room)
        return;
    const qsizetype shorter = std::min({ make, model, Room / 2 });
    if (make <= model) {
        Make = CutToBytes(Make, shorter);
        Model = CutToBytes(Model, Room - Make.toUtf8().size());
    } else {
        Model = CutToBytes(Model, shorter);
        Make = CutToBytes(Make, Room - Model.toUtf8().size());
    }
}

} // namespace

TSupportReport::TSupportReport(TFrmGui& Gui)
    : Online(&SystemOnline)
    , FGui(Gui)
    , FForm(new TFrmWysylanieZgloszenia(&Gui))
{
    FForm->btnWyslijZgloszenie->OnClick = TNotifyEvent(this, &TSupportReport::SendReportMail);
    FSender.OnFinished = [this](TSmtpSender::TOutcome Outcome, const QString& Detail) { Finished(Outcome, Detail); };
}

TSupportReport::~TSupportReport() = default;

TSmtpAccount TSupportReport::Account() const
{
    TOpcjeProgramuRejestr store;
    store.SetRootKey(FGui.Options().RootKey());
    TSmtpAccount account;
    if (!store.OpenKey(QStringLiteral("\\") + TFrmGui::OptionsKey + QStringLiteral("\\Report"), false))
        return account;
    account.Server = store.ReadStringDef(QStringLiteral("Server"), QString());
    account.Port = store.ReadIntegerDef(QStringLiteral("Port"), account.Port);
    account.Account = store.ReadStringDef(QStringLiteral("Account"), QString());
    account.Password = store.ReadStringDef(QStringLiteral("Password"), QString());
    account.Recipient = store.ReadStringDef(QStringLiteral("Recipient"), QString());
    account.CaFile = store.ReadStringDef(QStringLiteral("CaFile"), QString());
    account.TimeoutSeconds = store.ReadIntegerDef(QStringLiteral("Timeout"), account.TimeoutSeconds);
    return account;
}

QString TSupportReport::ArchiveName() const
{
    const TInformacjeSamochod vehicle = FGui.LiveViews().Scopes().RecordingVehicle();
    QString make = NamePart(vehicle.Make, QStringLiteral("Mark"));
    QString model = NamePart(vehicle.Model, QStringLiteral("Model"));
    const QString end = FGui.Clock().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".Scope");
    // Long names of a car would make a name the file system refuses.
    FitNameParts(make, model, LongestFileName - end.toUtf8().size() - 2);
    return QStringLiteral("%1/%2_%3_%4").arg(FGui.SystemSettings().Folder, make, model, end);
}

QString TSupportReport::Body(const QString& Name, const QString& Telephone, const QString& Email, const QString& Text)
{
    return QStringLiteral("Name:\t %1\nTel.:\t %2\nE-mail:\t %3\n\nDsecription:\n\n%4")
        .arg(Name, Telephone, Email, Text);
}

void TSupportReport::PrepareReport(TObject*)
{
    // One report at a time: the one on its way keeps its form and archive,
    // so that a failure brings it back as the user sent it. A second form
    // would take both over, and the sender could not take it meanwhile.
    if (FSender.Busy()) {
        // Over the report's form, hidden meanwhile, so that the report's end
        // closes this notice and nothing else.
        Dialogs().MessageBox(FForm, FGui.LanguageModule()->GetTagText(PackTag(10, ReportSending, 3)), Caption,
            MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!Online()) {
        Warn(&FGui, NoInternet);
        return;
    }
    if (!Account().IsSet()) {
        Warn(&FGui, AccountNotSet);
        return;
    }
    TSterownik& model = *FGui.Controller();
    const QString name = ArchiveName();
    CopyRecording();
    model.Archives().ReportPending = true;
    // The recording goes with the controller it was made of.
    if (!model.Archives().WriteArchive(1, name, FGui.LiveViews().Scopes().RecordingController())) {
        // Left set, the flag would open the form at the next recording the
        // user saves.
        model.Archives().ReportPending = false;
        Warn(&FGui, ArchiveNotWritten, name + QLatin1Char('\n') + model.Archives().WriteFailure());
    }
}

void TSupportReport::CopyRecording()
{
    TSterownik& model = *FGui.Controller();
    const QByteArray recording = FGui.LiveViews().Scopes().Main()->RecordedBytes();
    model.Archives().RecordingSaveCount = static_cast<std::int32_t>(
        model.KeepRecording(reinterpret_cast<const std::uint8_t*>(recording.constData()), recording.size()));
}

void TSupportReport::OnArchiveWritten()
{
    FForm->edtImieNazwisko->SetText(FGui.edtImieNazwisko->Text());
    FForm->edtEmail->SetText(FGui.edtEmail->Text());
    FForm->edtTelefon->SetText(FGui.edtTelefon->Text());
    FForm->spdbtnZalacznik->SetVisible(false);
    FForm->edtZalacznik1->SetText(FGui.Controller()->Archives().ReportAttachmentName);
    FForm->memOpis->SetText(QString());
    FGui.ShowChildWindow(FForm, true, poOwnerFormCenter, true);
}

void TSupportReport::SendReportMail(TObject*)
{
    if (const int refused = FForm->RefusedField()) {
        Warn(FForm, refused);
        return;
    }
    if (!Online()) {
        Warn(FForm, NoInternet);
        return;
    }
    const TSmtpAccount account = Account();
    if (!account.IsSet()) {
        Warn(FForm, AccountNotSet);
        return;
    }
    TMailMessage message;
    message.SenderName = Caption;
    message.SenderAddress = account.Account;
    message.Recipient = account.Recipient;
    message.Subject = FForm->edtImieNazwisko->Text();
    message.Body = Body(FForm->edtImieNazwisko->Text(), FForm->edtTelefon->Text(), FForm->edtEmail->Text(),
        FForm->memOpis->Text());
    if (!FForm->edtEmail->Text().isEmpty()) {
        message.ReplyToName = FForm->edtImieNazwisko->Text();
        message.ReplyToAddress = FForm->edtEmail->Text();
    }
    message.AttachmentPath = FForm->edtZalacznik1->Text();
    message.Date = QDateTime::currentDateTime();
    const std::optional<QByteArray> mail = MailComposer::Compose(message);
    if (!mail) {
        Warn(FForm, ArchiveNotWritten, message.AttachmentPath);
        return;
    }
    if (!FSender.Send(account, *mail))
        return;
    FForm->Close();
    FGui.ShowInfoMessage(PackTag(10, ReportSending, 3));
}

void TSupportReport::Finished(TSmtpSender::TOutcome Outcome, const QString& Detail)
{
    // The notice that the report is on its way ends with it: left open, it
    // would stay modal under the form that stays on top when it comes back,
    // and the form would take no input.
    Dialogs().CloseMessages(FForm);
    if (Outcome == TSmtpSender::Sent) {
        Warn(&FGui, ReportSent);
        return;
    }
    // The form comes back as the user left it, to send again.
    FGui.ShowChildWindow(FForm, true, poOwnerFormCenter, true);
    Warn(FForm, OutcomeTexts[Outcome], Detail);
}

void TSupportReport::Warn(TWinControl* Owner, int Key, const QString& Detail)
{
    QString text = FGui.LanguageModule()->GetTagText(PackTag(11, Key, 3));
    if (!Detail.isEmpty())
        text += QStringLiteral("\n") + Detail;
    Dialogs().MessageBox(Owner, text, Caption, MB_OK | MB_ICONWARNING);
}
