-- The price lists', the formulary reports' and the for-order reports' work
-- tables hold only rows a workstation is about to print: PostgreSQL need
-- not write them to its log (a crash empties them, and the next fill
-- refills them anyway).
-- @postgres
ALTER TABLE tbInvRptPriceList SET UNLOGGED;
ALTER TABLE tbInvRptFormulary SET UNLOGGED;
ALTER TABLE tbInvRptForOrder SET UNLOGGED;
