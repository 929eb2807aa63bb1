-- A user who leaves is kept (his id stays on what he did) but may no
-- longer sign in: Status 'I' inactive, 'A' or Null active.
ALTER TABLE Password.tbPasswordMain ADD COLUMN Status varchar(1);
