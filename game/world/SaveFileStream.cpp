/*
 * Lends the durable file's handle to the base stream from Open until Commit or Close, which both
 * clear m_File because the handle belongs to m_Durable.
 */
#include "game/world/SaveFileStream.h"

CSaveFileStream::CSaveFileStream(const char16_t* path) : CFileStream(eStreamWrite, path) {}

CSaveFileStream::~CSaveFileStream() { Close(); }

Result CSaveFileStream::Open() {
  Close();
  if (!m_bPathFits || !OsDurableBegin(m_Path, &m_Durable)) return eCannotWrite;
  m_File = m_Durable.m_File;
  return eOK;
}

Result CSaveFileStream::Close() {
  OsDurableAbandon(&m_Durable);
  m_File = nullptr;
  return eOK;
}

Result CSaveFileStream::Commit() {
  m_File = nullptr;
  return OsDurableCommit(&m_Durable) ? eOK : eCannotWrite;
}
