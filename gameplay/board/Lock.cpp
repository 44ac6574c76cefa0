#include "gameplay/board/Lock.h"

void Lock::Unlock() {
    if (m_isOpened) return;
    m_isOpened = true;
}

void Lock::AnimateCantMove() {}
