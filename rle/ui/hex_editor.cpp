#include "hex_editor.h"

#include "hex_byte_model.h"

#include <QKeyEvent>

HexEditor::HexEditor(QWidget* parent) : QAbstractScrollArea(parent), model_(std::make_unique<HexByteModel>())
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
}

HexEditor::~HexEditor() = default;

std::int64_t HexEditor::dataSize() const { return model_->size(); }
std::vector<std::uint8_t> HexEditor::data() const { return model_->bytes(); }

void HexEditor::setData(std::span<const std::uint8_t> bytes)
{
    model_->reset(bytes);
    viewport()->update();
    emit dataChanged();
}

void HexEditor::appendBytes(std::span<const std::uint8_t> bytes)
{
    model_->append(bytes);
    viewport()->update();
    emit dataChanged();
}

bool HexEditor::insertMode() const { return insertMode_; }
void HexEditor::setInsertMode(bool on) { insertMode_ = on; }

void HexEditor::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event);
    QAbstractScrollArea::keyPressEvent(event);
}

void HexEditor::keyReleaseEvent(QKeyEvent* event)
{
    emit keyUp(event);
    QAbstractScrollArea::keyReleaseEvent(event);
}
