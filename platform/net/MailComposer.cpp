#include "platform/net/MailComposer.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace MailComposer {

namespace {

constexpr int Base64LineLength = 76;
// Bytes of text in one encoded word: its base64 and the frame stay within
// the 75 characters the standard allows a word.
constexpr int EncodedWordBytes = 45;
// Characters of a header line after its field name, as the standard
// recommends; a server refuses lines of more than 998.
constexpr int HeaderLineLength = 76;

bool IsPlainText(const QString& Text)
{
    for (const QChar c : Text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

void AppendBase64Lines(QByteArray& Out, const QByteArray& Bytes)
{
    const QByteArray encoded = Bytes.toBase64();
    for (qsizetype at = 0; at < encoded.size(); at += Base64LineLength)
        Out += encoded.mid(at, Base64LineLength) + "\r\n";
}

// The text with every line break as CRLF, as UTF-8.
QByteArray CrlfUtf8(const QString& Text)
{
    QString text = Text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.toUtf8().replace('\n', "\r\n");
}

// Quoted-printable of CRLF text: the line breaks stay hard breaks, long
// lines get soft ones, and blanks before a break are kept by encoding them.
QByteArray QuotedPrintable(const QByteArray& Crlf)
{
    QByteArray out;
    for (const QByteArray& line : Crlf.split('\n')) {
        const QByteArray bytes = line.endsWith('\r') ? line.chopped(1) : line;
        int column = 0;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            const bool last = i + 1 == bytes.size();
            const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last);
            const QByteArray piece = literal ? QByteArray(1, static_cast<char>(c))
                                             : "=" + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
            if (column + piece.size() > Base64LineLength - 1) {
                out += "=\r\n";
                column = 0;
            }
            out += piece;
            column += static_cast<int>(piece.size());
        }
        out += "\r\n";
    }
    out.chop(2);
    return out;
}

// Encoded words of whole characters, one a line.
QByteArray EncodedWords(const QString& Text)
{
    QByteArray out;
    QByteArray chunk;
    const auto flush = [&] {
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    // Whole characters only: a word never ends inside one.
    const QList<uint> codes = Text.toUcs4();
    for (const uint code : codes) {
        const QByteArray bytes = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1).toUtf8();
        if (chunk.size() + bytes.size() > EncodedWordBytes)
            flush();
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        flush();
    return out;
}

// Plain text folded before blanks into lines of HeaderLineLength at most;
// nothing when a word, or a run of blanks, is too long for a line.
std::optional<QByteArray> FoldedText(const QString& Text)
{
    const QByteArray text = Text.toLatin1();
    const QList<QByteArray> words = text.split(' ');
    QByteArray out;
    QByteArray line = words.front();
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QByteArray& word = words[i];
        if (word.size() >= HeaderLineLength)
            return std::nullopt;
        if (i == 0 || line.size() + 1 + word.size() <= HeaderLineLength) {
            if (i > 0)
                line += ' ' + word;
            continue;
        }
        // A continuation line starts with the blank it was folded before,
        // and no line is blanks alone: a fold needs a word on both sides.
        if (word.isEmpty() || line.trimmed().isEmpty())
            return std::nullopt;
        out += line + "\r\n";
        line = ' ' + word;
    }
    return out + line;
}

QByteArray AttachmentParameter(const QString& Name)
{
    if (IsPlainText(Name) && !Name.contains(QLatin1Char('"')) && !Name.contains(QLatin1Char('\\')))
        return "filename=\"" + Name.toLatin1() + "\"";
    return "filename*=UTF-8''" + QUrl::toPercentEncoding(Name);
}

} // namespace

QByteArray EncodeHeaderText(const QString& Text)
{
    if (!IsPlainText(Text))
        return EncodedWords(Text);
    // Long text is folded so that no line passes the limit a server takes.
    if (Text.size() <= HeaderLineLength)
        return Text.toLatin1();
    return FoldedText(Text).value_or(EncodedWords(Text));
}

QByteArray Mailbox(const QString& Name, const QString& Address)
{
    QString quoted = Name;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    // A long name goes as encoded words, which fold anywhere.
    const QByteArray name = IsPlainText(Name) && quoted.size() + 2 <= HeaderLineLength ? "\"" + quoted.toLatin1() + "\""
                                                                                       : EncodedWords(Name);
    const QByteArray address = "<" + Address.toLatin1() + ">";
    const qsizetype lastLine = name.size() - (name.lastIndexOf('\n') + 1);
    return name + (lastLine + 1 + address.size() > HeaderLineLength ? "\r\n " : " ") + address;
}

std::optional<QByteArray> Compose(const TMailMessage& Message)
{
    QFile file(Message.AttachmentPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray attachment = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;

    const QByteArray boundary = "=_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray out;
    out += "Date: " + Message.Date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "From: " + Mailbox(Message.SenderName, Message.SenderAddress) + "\r\n";
    out += "To: <" + Message.Recipient.toLatin1() + ">\r\n";
    out += "Subject: " + EncodeHeaderText(Message.Subject) + "\r\n";
    if (!Message.ReplyToAddress.isEmpty())
        out += "Reply-To: " + Mailbox(Message.ReplyToName, Message.ReplyToAddress) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\n";
    out += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    out += QuotedPrintable(CrlfUtf8(Message.Body)) + "\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: application/octet-stream\r\n";
    out += "Content-Disposition: attachment; " + AttachmentParameter(QFileInfo(file).fileName()) + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    AppendBase64Lines(out, attachment);
    out += "--" + boundary + "--\r\n";
    return out;
}

} // namespace MailComposer
