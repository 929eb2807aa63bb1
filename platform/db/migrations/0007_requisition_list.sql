-- The requisition list reads a user's requisitions newest first.
CREATE INDEX ix_tbInvRIVHeader_UserRecord ON tbInvRIVHeader (UserID, RecordNumber);
