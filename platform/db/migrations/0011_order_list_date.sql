-- The purchase-order list shows the orders of the user's locations newest
-- first: in the order of this index, so its first rows show without
-- sorting every order.
CREATE INDEX ix_tbInvPOHeader_DateRecord ON tbInvPOHeader (OrderDate, RecordNumber);
