-- The proof list from the item master reads one item's price changes over
-- a period at every location.
CREATE INDEX ix_tbInvChangePrice_ItemDate ON tbInvChangePrice (ItemID, ChangeDate);
