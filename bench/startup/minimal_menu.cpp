// The baseline of the start-up benchmark: the least a Qt Widgets program with a three-button
// menu does before its first paint. ropdemo's main menu is measured against it.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal menu"));
    window.resize(270, 162);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(12);
    font.setBold(true);
    window.setFont(font);
    const struct {
        const char* caption;
        QRect geometry;
    } buttons[] = {{"Copy", {16, 24, 97, 41}},
                   {"Copy && OpCode", {152, 24, 97, 41}},
                   {"Exit", {96, 96, 81, 33}}};
    for (const auto& button : buttons) {
        auto* widget = new QPushButton(QString::fromLatin1(button.caption), &window);
        widget->setGeometry(button.geometry);
    }
    window.show();
    return QApplication::exec();
}
