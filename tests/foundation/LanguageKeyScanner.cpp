/*
 * Finds the language-file keys that source code asks for with literal numbers or texts, using
 * regular expressions. ScanTree walks the source folders, works out whether a file belongs to a
 * form and hands its text to ScanText. That goes line by line and turns each match into a key with
 * the file and line it came from. Numbers become keys through LanguageKeys, while text literals
 * are taken as written. A key asked for in two places is listed twice.
 */
#include "tests/foundation/LanguageKeyScanner.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>

namespace LanguageKeyScanner {

namespace {

using LanguageKeys::TTextKind;

// The getter pattern matches any Get name called with one integer, and this table decides which of
// them count. A name that is not listed here is passed over without a message, so a new text
// getter needs an entry.
const std::map<QString, TTextKind>& Getters()
{
    static const std::map<QString, TTextKind> getters{
        { "GetWorkStateText", TTextKind::WorkState }, { "GetIgnitionStateText", TTextKind::IgnitionState },
        { "GetConnectionStateText", TTextKind::ConnectionState }, { "GetWindowTitle", TTextKind::WindowTitle },
        { "GetMenuText", TTextKind::MenuText }, { "GetTagCaption", TTextKind::TagCaption },
        { "GetTagHint", TTextKind::TagHint }, { "GetUnitText", TTextKind::UnitText },
        { "GetLiveParamName", TTextKind::LiveParamName }, { "GetLiveParamShortName", TTextKind::LiveParamShortName },
        { "GetExtraText", TTextKind::ExtraText }, { "GetMessageText", TTextKind::MessageText },
        { "GetErrorGroupText", TTextKind::ErrorGroup }, { "GetErrorText", TTextKind::ErrorText },
        { "GetSwitchWaitText", TTextKind::SwitchWait }, { "GetCalibrationMessage", TTextKind::CalibrationMessage },
        { "GetChartAxisText", TTextKind::ChartAxis }, { "GetLogEventText", TTextKind::LogEvent },
        // History events fall back to a text of their own; they need none.
    };
    return getters;
}

// The caption key a Tag names.
LanguageKeys::TTextKey CaptionKey(int32_t Tag)
{
    LanguageKeys::TTagKeys keys = LanguageKeys::DecodeTag(Tag);
    return { keys.Section, keys.Caption };
}

// A text literal, plain or wrapped: "6", u"6", QStringLiteral("6").
const QString Literal = QStringLiteral(R"re((?:QStringLiteral\(\s*)?u?"([^"]*)"\)?)re");

} // namespace

std::vector<TFoundKey> ScanText(const QString& Text, const QString& FileName, bool FormSource)
{
    // The closing parenthesis must follow the number: GetMenuText(7) matches, GetMenuText(n) and
    // GetMenuText(7 + n) do not.
    static const QRegularExpression getter(QStringLiteral(R"re(\b(Get\w+)\s*\(\s*(-?\d+)\s*\))re"));
    static const QRegularExpression option(
        QStringLiteral(R"re(\bGetSettingOptionText\s*\(\s*(\d+)\s*,\s*(\d+)\s*\))re"));
    static const QRegularExpression pid(QStringLiteral(R"re(\bGetObdPidText\s*\(\s*)re") + Literal);
    // Literal brings exactly one capture group, so the section is group 1 and the key group 2.
    // Another group inside Literal would shift them.
    static const QRegularExpression orMark(QStringLiteral(R"re(\bGetTextOrMark\s*\(\s*)re") + Literal
        + QStringLiteral(R"re(\s*,\s*)re") + Literal + QStringLiteral(R"re(\s*\))re"));
    // The first argument may hold neither a comma nor a semicolon, which keeps a match from
    // running on into a later argument or statement.
    static const QRegularExpression byTag(
        QStringLiteral(R"re(\b(?:GetTagText\s*\(|SetControlTextByTag\s*\([^,;]*,)\s*(-?\d+)\s*\))re"));
    static const QRegularExpression setTag(
        QStringLiteral(R"re((?:\b(\w+)\s*(?:->|\.)\s*)?\bSetTag\s*\(\s*(-?\d+)\s*\))re"));
    static const QRegularExpression isForm(QStringLiteral(R"re(\bpublic\s+TForm\b)re"));

    // A header shows by its base class that it is a form. A .cpp file usually does not, so the
    // caller passes that in.
    const bool formFile = FormSource || isForm.match(Text).hasMatch();
    std::vector<TFoundKey> found;
    const QStringList lines = Text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        // The "data tag" mark exempts the whole line, for numbers that are set as a Tag but name
        // no text.
        if (line.trimmed().startsWith(u"//") || line.contains(u"// data tag"))
            continue;
        QString where = QStringLiteral("%1:%2").arg(FileName).arg(n + 1);
        auto add = [&](const LanguageKeys::TTextKey& key) { found.push_back({ key, where }); };

        for (auto m = getter.globalMatch(line); m.hasNext();) {
            auto match = m.next();
            auto kind = Getters().find(match.captured(1));
            if (kind != Getters().end())
                add(LanguageKeys::Of(kind->second, match.captured(2).toLongLong()));
        }
        for (auto m = option.globalMatch(line); m.hasNext();) {
            auto match = m.next();
            add(LanguageKeys::SettingOption(match.captured(1).toUInt(), match.captured(2).toUInt()));
        }
        for (auto m = pid.globalMatch(line); m.hasNext();)
            add({ QStringLiteral("16"), m.next().captured(1) });
        for (auto m = orMark.globalMatch(line); m.hasNext();) {
            auto match = m.next();
            add({ match.captured(1), match.captured(2) });
        }
        for (auto m = byTag.globalMatch(line); m.hasNext();) {
            int32_t tag = m.next().captured(1).toInt();
            if (tag != 0)
                add(CaptionKey(tag));
        }
        for (auto m = setTag.globalMatch(line); m.hasNext();) {
            auto match = m.next();
            QString receiver = match.captured(1);
            int32_t tag = match.captured(2).toInt();
            // The order matters, as one number means different texts by receiver:
            // menuFile->SetTag(3) asks for menu text 3, a bare SetTag(15) in a form for window
            // title 15, and other receivers for the caption the Tag decodes to. Negative Tags go
            // straight to the caption, and 0 names nothing.
            if (tag > 0 && receiver.startsWith(u"menu"))
                add(LanguageKeys::Of(TTextKind::MenuText, tag));
            else if (tag > 0 && formFile && (receiver.isEmpty() || receiver == u"this"))
                add(LanguageKeys::Of(TTextKind::WindowTitle, tag));
            else if (tag != 0)
                add(CaptionKey(tag));
        }
    }
    return found;
}

std::vector<TFoundKey> ScanTree(const QString& Root)
{
    std::vector<TFoundKey> found;
    // Only these folders below Root are searched, so a new source folder has to be added here
    // before its keys are found.
    for (const char* layer :
        { "app", "foundation", "link", "controller", "procedures", "controls", "mainwindow", "pages" }) {
        QDirIterator files(Root + u'/' + QString::fromLatin1(layer), { "*.cpp", "*.h" }, QDir::Files,
            QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // A form's source sets its own Tag bare, as its header does.
            QFile header(file.fileName().chopped(4) + QStringLiteral(".h"));
            // The .cpp test comes first because chopped(4) fits only that ending; for a header the
            // && stops before the wrongly cut name is opened.
            const bool formSource = file.fileName().endsWith(QStringLiteral(".cpp")) && header.open(QIODevice::ReadOnly)
                && QString::fromUtf8(header.readAll()).contains(QStringLiteral("public TForm"));
            // Cuts Root and the slash after it from the path, so with Root "src" the file
            // "src/pages/A.cpp" is reported as "pages/A.cpp".
            std::vector<TFoundKey> keys
                = ScanText(QString::fromUtf8(file.readAll()), file.fileName().mid(Root.size() + 1), formSource);
            found.insert(found.end(), keys.begin(), keys.end());
        }
    }
    return found;
}

} // namespace LanguageKeyScanner
