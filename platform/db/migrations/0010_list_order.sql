-- A user's requisitions listed newest first come in index order, so the list
-- shows its first rows without sorting them all. It takes the place of the
-- index on UserID alone.
DROP INDEX ix_tbInvRIVHeader_UserID;
CREATE INDEX ix_tbInvRIVHeader_UserRecord ON tbInvRIVHeader (UserID, RecordNumber);
