-- Received lines by expiry date: the expiring stock from purchases reads a
-- period's expiring lines from it and their receipts by RecordNumber, which
-- it carries, instead of every received line.
CREATE INDEX ix_tbInvRRDetails_Expiration ON tbInvRRDetails (ExpirationDate, RecordNumber);
