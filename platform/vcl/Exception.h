#pragma once
#include <QString>
#include <exception>

// Root of the program's exception family: carries a user-readable message.
class Exception : public std::exception {
public:
    explicit Exception(const QString& Message) : message_(Message), utf8_(Message.toUtf8()) {}

    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};
