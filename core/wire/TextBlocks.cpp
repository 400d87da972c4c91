#include "wire/TextBlocks.h"

namespace {

// A few kilobytes: many texts to a block, and little kept alive by one text that stays.
constexpr qsizetype blockUnits = 4096;
constexpr qsizetype aloneUnits = blockUnits / 8;

} // namespace

char16_t *TextBlocks::room(qsizetype units)
{
    if (units >= aloneUnits) {
        m_alone = QString(units, Qt::Uninitialized);
        return reinterpret_cast<char16_t *>(m_alone.data());
    }
    // Each text ends in a 0, as every QString does.
    if (!m_block.d_ptr() || m_block.freeSpaceAtEnd() < units + 1)
        m_block = QString::DataPointer(QTypedArrayData<char16_t>::allocate(blockUnits));
    return m_block.end();
}

QString TextBlocks::take(qsizetype units)
{
    if (!m_alone.isNull()) {
        m_alone.truncate(units);
        return std::exchange(m_alone, QString());
    }
    char16_t *const text = m_block.end();
    text[units] = 0;
    m_block.size += units + 1;
    m_block.d_ptr()->ref();
    return QString(QString::DataPointer(m_block.d_ptr(), text, units));
}
