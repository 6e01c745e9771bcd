#pragma once
// TzqURLLabel: a label showing an address (its caption) that opens it with the system's
// default handler when clicked: blue, underlined, with the hand cursor from construction.
// The address opened is the protocol's prefix followed by the caption, unless the caption
// already begins with exactly that prefix (case-sensitive).

#include <QLabel>
#include <functional>

enum TInternetProtocol { ipMail, ipWWW, ipFTP, ipFILE };

// "mailto:", "http://", "ftp://" or "file:".
QString ProtocolPrefix(TInternetProtocol protocol);

// The address a label with this protocol and caption opens.
QString LabelAddress(TInternetProtocol protocol, const QString& caption);

class TzqURLLabel : public QLabel {
    Q_OBJECT
public:
    explicit TzqURLLabel(QWidget* parent = nullptr);
    explicit TzqURLLabel(const QString& caption, QWidget* parent = nullptr);

    TInternetProtocol protocol() const { return protocol_; }
    void setProtocol(TInternetProtocol protocol) { protocol_ = protocol; }

    // What a click does: nothing when the label is disabled; else emits clicked(), then
    // opens LabelAddress(protocol(), text()) through the opener. A failure is silent.
    void click();

    // Opens an address; QDesktopServices::openUrl unless replaced (tests record instead).
    using Opener = std::function<void(const QString& address)>;
    static void setOpener(Opener opener);  // an empty opener restores the default

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TInternetProtocol protocol_ = ipWWW;
    bool pressed_ = false;
};
